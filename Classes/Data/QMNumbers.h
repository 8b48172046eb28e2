#pragma once
// The saturating number conversions the formulas, the stat block and the table
// reader share (VornTools::truncateToInt and roundInt forward here).

class QMNumbers {
public:
    // The count of decimal digits of the magnitude (1 for 0).
    static int digitCount(int value);
    // Keeps the leading `digits` digits, rounded half away from zero; a result
    // beyond the int range is clamped.
    static int roundInt(int value, int digits);
    // Toward zero; beyond the int range saturates at the limit, NaN is 0.
    static int truncateToInt(double value);
};
