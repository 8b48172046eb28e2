#pragma once
// The one place where the layers below learn of the screens: every scene the
// navigator builds by name or entry operation, the login scene of the game
// restart, and what the application's background and foreground hooks owe
// the server clock. The game's app-init entry point installs it; tests that
// run real screens install it too.
//
// A new screen adds one line to install() (see README.md in this folder).

class QMScreenCatalog {
public:
    // Registers everything; calling it again registers the same again.
    static void install();
};
