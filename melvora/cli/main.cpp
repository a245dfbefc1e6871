// melvora-make: the slideshow maker's work without a window, for scripts
// and for checking what the program reads and writes.

#include "MakeCommand.h"
#include "audio/AudioInfoCommand.h"
#include "project/StoreCommands.h"

#include <QCoreApplication>

#include <cstdio>
#include <span>

namespace {

// Each area contributes its commands here.
constexpr MakeCommand kCommands[] = {
    {"list", "list [--root FOLDER] [--language WORD]",
     "List the slideshows of the slideshow root, then the next free folder name.", StoreCommands::list},
    {"show", "show SLIDESHOW_FOLDER [--language WORD]",
     "Print a slideshow as it loads: title and time, then one tab-separated line per picture.",
     StoreCommands::show},
    {"info", "info FILE", "Show what the program reads from an MP3, WMA or WAV file.", RunAudioInfoCommand},
    {nullptr, nullptr, nullptr, nullptr},
};

std::span<const MakeCommand> commands()
{
    return std::span(kCommands, std::size(kCommands) - 1);
}

void printHelp(QTextStream &out)
{
    out << "Usage: melvora-make COMMAND [ARGUMENTS]\n\nCommands:\n";
    for (const MakeCommand &c : commands())
        out << "  " << c.usage << "\n      " << c.summary << "\n";
    out << "  help\n      Show this text.\n";
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("melvora-make"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first() == u"help" || args.first() == u"--help" || args.first() == u"-h") {
        printHelp(args.isEmpty() ? err : out);
        return args.isEmpty() ? 2 : 0;
    }
    const QString name = args.takeFirst();
    for (const MakeCommand &c : commands())
        if (name == QLatin1String(c.name))
            return c.run(args, out, err);
    err << "melvora-make: unknown command \"" << name << "\" (try melvora-make --help)\n";
    return 2;
}
