#pragma once

#include <QStringList>
#include <QTextStream>

// One sub-command of melvora-make. `args` are the words after the command
// name; results go to `out`, progress and messages to `err`. The return
// value is the process exit code.
struct MakeCommand {
    const char *name;
    const char *usage;    // one line: "list", "show SLIDESHOW_FOLDER" ...
    const char *summary;  // what it does, for --help
    int (*run)(const QStringList &args, QTextStream &out, QTextStream &err);
};
