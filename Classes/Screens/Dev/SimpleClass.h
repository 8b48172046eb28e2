#pragma once
// A trivial class of the developer tests: add(n) adds n to mA, logs and returns the sum.
class SimpleClass {
public:
    int add(int n);
    int mA = 1;
};
