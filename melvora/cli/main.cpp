// melvora-make: the slideshow maker's work without a window, for scripts
// and for checking what the program reads and writes.

#include "MakeCommand.h"
#include "app/ProcessSetup.h"
#include "audio/AudioInfoCommand.h"
#include "editor/ConvertCommand.h"
#include "gallery/GalleryCommand.h"
#include "print/PrintCommands.h"
#include "production/MakeVideoCommand.h"
#include "production/ScreensaverCommand.h"
#include "project/BackupCommands.h"
#include "project/StoreCommands.h"
#include "update/UpdateCheckCommand.h"

#include <QGuiApplication>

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
    {"video",
     "video SLIDESHOW_FOLDER|--example --format CODE [--ntsc] [--resolution N] [--3gp-resolution N] "
     "[--audio-bitrate K] [--out DIR]",
     "Produce the slideshow as a video exactly as the production window does. CODE is VCD, SVCD, DVD, DIVX4, "
     "FLV, MP4, 3GP, WMV, PSP, IPOD, IPAD or SWF; --ntsc switches from PAL; --resolution picks entry 0-19 of "
     "the resolution list (0 = 1920 x 1080, 4 = 720 x 576, 10 = 320 x 240 ...) for DIVX4, FLV, MP4, WMV and "
     "SWF; --3gp-resolution picks 0-3 (1408 x 1152, 704 x 576, 176 x 144, 128 x 96); --audio-bitrate is 96, "
     "128, 192, 256 or 320 kbit/s; --out writes into DIR instead of the video folder. A bare folder name is "
     "looked up in the slideshow root; --example takes the example slideshow. Progress goes to stderr, the "
     "video's path to stdout.",
     MakeVideoCommand::run},
    {"gallery", "gallery SLIDESHOW_FOLDER [--out DIR]",
     "Build the slideshow's web gallery (index, one page per picture, fade slideshow page) as the gallery window "
     "does, with the slideshow's gallery settings. --out builds into DIR (its files are replaced, its subfolders "
     "kept) and leaves the settings as they are; without it the settings' output folder is used. Pictures that "
     "cannot be read are left out with a message on stderr. Prints the path of gallery.html.",
     GalleryCommand::run},
    {"update-check",
     "update-check [--edition Melvora|Lumetra] [--version TEXT] [--location URL] [--ca FILE] [--public-key BASE64]",
     "Ask the update location whether a newer version is offered; prints the installed and the offered version. "
     "Exit code 0: current, 1: an update is available, 2: error. Without options the edition's own settings "
     "(ver.ini, Generator.ini) are used.",
     UpdateCheckCommand::run},
    {"backup", "backup FILE [--edition Melvora|Lumetra]",
     "Make a complete backup of every slideshow and the program settings, as the backup window does: FILE gets "
     "\"_Lumetra_Backup_\" (German) or \"_Lumetrix_Backup_\" with the date and time added. Progress goes to stderr, "
     "the backup's path to stdout.",
     BackupCommands::backup},
    {"restore", "restore FILE [--yes] [--edition Melvora|Lumetra]",
     "Replace every slideshow and the program settings with those of a complete backup. The backup is checked "
     "and unpacked completely before anything is replaced; the replaced slideshows go to the trash. Asks first "
     "unless --yes is given.",
     BackupCommands::restore},
    {"screensaver", "screensaver SLIDESHOW_FOLDER... [--edition Melvora|Lumetra]",
     "Export slideshows of the slideshow root as the screensaver, as the make wizard does: the screensaver folder "
     "in the documents folder is made anew, the player goes under the screensaver's name into the program "
     "folders of the ScreensaverFolders setting (through pkexec and Saverlift when they are not writable) and "
     "is listed in ~/.xscreensaver. Prints the screensaver program and the screensaver folder; files that could "
     "not be copied go to stderr.",
     ScreensaverCommand::run},
    {"print",
     "print SLIDESHOW_FOLDER --layout LAYOUT --pdf FILE [--center] [--no-names] [--no-texts] [--no-footer] "
     "[--title TEXT] [--shadow] [--background PICTURE]",
     "Print the slideshow's pictures into a PDF as the print studio lays them out. LAYOUT is 9x13, 10x15, 13x18, "
     "custom:CM (picture width in cm, at most 19), a4 or a5 (one upright picture per page), thumbnails, "
     "card-9x13, card-10x15, card-13x18 (photo cards) or album (--title, --shadow and --background apply).",
     PrintCommands::print},
    {"calendar",
     "calendar SLIDESHOW_FOLDER --pdf FILE [--year YEAR] [--layout 1-30] [--language WORD] [--month-files DIR]",
     "Make a wall calendar of the slideshow's first twelve pictures (January first) as a PDF, one month per "
     "page, in calendar layout 1-30 (1-9 vertical, 10-18 vertical with a month grid, 19-30 horizontal). "
     "--month-files also writes the twelve month files KAL_01.txt ... into DIR.",
     PrintCommands::calendar},
    {"poster", "poster PICTURE --pdf FILE [--size 27-600] [--tiles DIR]",
     "Cut a picture into poster tiles, one A4 page each, as the poster print does at slider value --size "
     "(286 unless given; larger values give a larger poster). Prints the poster's size and page count to "
     "stderr; --tiles keeps the tile pictures in DIR.",
     PrintCommands::poster},
    {"convert",
     "convert FOLDER [--type jpg|jpeg|tif|tiff|bmp|gif] [--width N | --size N] [--rotate DEG] [--brightness B] "
     "[--colour C] [--contrast K] [--auto] [--shadow RRGGBB] [--rename NAME] [--out DIR] [--workers N]",
     "Process and convert the JPEG, TIFF, BMP and GIF pictures of FOLDER as the picture editor's batch and "
     "conversion tools do, into FOLDER/convert/ (or DIR). --type writes that file type (each picture keeps its own "
     "without it); --width resizes to N pixels wide, --size makes the longer side N; --rotate turns clockwise; "
     "--brightness, --colour (250 unchanged) and --contrast are the effect dialog's values, --auto the automatic "
     "enhancement; --shadow adds the raised frame with its shadow on that background colour; --rename names the "
     "outputs NAME_001 ... Runs on --workers workers (2). A picture that cannot be read is reported and the rest "
     "done (exit code 1); a target that cannot be written stops the run (3), as does Ctrl+C (4); finished pictures "
     "are kept and no half-written file is left. Progress goes to stderr, the written paths to stdout.",
     ConvertCommand::run},
    {nullptr, nullptr, nullptr, nullptr},
};

// The commands without the closing row of null pointers. Both the help and the lookup in main go
// through this view, so a new table row shows up in both. The table has static storage, which
// keeps the returned span usable for the whole run.
std::span<const MakeCommand> commands()
{
    // Cuts off the last row whatever it holds, so the null row has to stay last: 14 rows give 13
    // commands. If it were included, an empty command word could match its null name and lead to a
    // call through a null pointer.
    return std::span(kCommands, std::size(kCommands) - 1);
}

// The caller chooses the stream, since the same text serves as an answer on stdout and as a usage
// message on stderr.
void printHelp(QTextStream &out)
{
    out << "Usage: melvora-make COMMAND [ARGUMENTS]\n\nCommands:\n";
    // Each usage text begins with the command's own name, so the name is not printed separately.
    // The order is that of the table.
    for (const MakeCommand &c : commands())
        out << "  " << c.usage << "\n      " << c.summary << "\n";
    // Help is handled in main and has no table row, so its entry is written by hand.
    out << "  help\n      Show this text.\n";
}

} // namespace

// Picks the command by the first word and hands it the rest. The exit code is 0 after requested
// help, 2 when the command is missing or unknown, and otherwise whatever the command returns.
int main(int argc, char **argv)
{
    // Frames with picture text are drawn with fonts, which need the GUI
    // application object; no window is ever shown.
    SetupProcess(ProcessKind::Headless);
    // Qt picks its platform plugin while this object is constructed, so the process setup has to
    // stay above it.
    QGuiApplication app(argc, argv);
    // Without this Qt would take the name from the executable file, and a renamed or linked
    // program would go by another name. It is set before a command can ask for it.
    QCoreApplication::setApplicationName(QStringLiteral("melvora-make"));
    // Both streams buffer their text and write out the remainder when they are destroyed at the
    // end of main. A command should therefore return its exit code; calling exit() would skip
    // these destructors and could lose output.
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Taken from Qt and not from argv, so options that Qt handles itself are already gone. The
    // first entry is the program and is dropped: "melvora-make show Trip" leaves "show" and
    // "Trip".
    QStringList args = app.arguments().mid(1);
    // The empty test has to come first, because first() needs a non-empty list. Only the first
    // word is compared, so "show --help" still goes to the show command.
    if (args.isEmpty() || args.first() == u"help" || args.first() == u"--help" || args.first() == u"-h") {
        // A bare call is a usage mistake: its text goes to stderr, and a script capturing stdout
        // gets nothing. Requested help is normal output and can be piped.
        printHelp(args.isEmpty() ? err : out);
        return args.isEmpty() ? 2 : 0;
    }
    // Removes the name from the list as well, which leaves `args` as MakeCommand::run expects it:
    // only the words behind the command.
    const QString name = args.takeFirst();
    // The comparison is exact and case-sensitive, so "Show" or a shortened name is not found. The
    // command's return value is passed on unchanged, since its meaning differs by command: 1 from
    // update-check announces an update and is not an error.
    for (const MakeCommand &c : commands())
        if (name == QLatin1String(c.name))
            return c.run(args, out, err);
    // Reached only when no name matched, so no command has run and stdout is still empty.
    err << "melvora-make: unknown command \"" << name << "\" (try melvora-make --help)\n";
    // The same code as for a missing command, so scripts can treat both as a wrong call.
    return 2;
}
