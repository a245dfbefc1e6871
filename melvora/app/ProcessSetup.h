#pragma once

// The one place where a process of this project is prepared before its Qt
// application object exists: the main program, the player, the command-line
// tool, the helper programs, every test binary and every benchmark call it
// first thing in main(). What Qt picks at start (media backend, platform
// plugin, runtime folder) must not depend on what happens to be installed or
// running on the machine.
enum class ProcessKind {
    Gui,      // a program with windows on the user's display
    Headless, // a program that draws (fonts, pictures) but never shows a window
    Test,     // a test binary: offscreen unless the caller chose a platform
};

void SetupProcess(ProcessKind kind);
