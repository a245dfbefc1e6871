/*
 * Starts the slideshow player from the menu or for the open slideshow; both paths save through the
 * context before the player runs.
 */
#include "PcSlideshow.h"

#include "app/AppContext.h"
#include "app/InstallTemplates.h"
#include "project/ProjectList.h"

#include <QFileInfo>
#include <QRegularExpression>

bool StartPlayerFromMenu(AppContext &ctx)
{
    InstallTemplates(ctx.folders, ctx.languageWord, ctx.melvoraEdition, ctx.desktopFolder);
    ctx.SaveAll();
    return ctx.RunSlideshowPlayer(0);
}

PcSlideshowResult MakePcSlideshow(AppContext &ctx, int powerAction)
{
    PcSlideshowResult r;
    r.mainText = ctx.Translate(4602);
    r.subText = ctx.Translate(4611);
    r.playerIconHint = ctx.Translate(4619);

    ctx.SaveProgramSettings();
    // Without a save callback the slideshow counts as saved; when saving fails the player is left
    // out and played stays false.
    const bool saved = !ctx.saveOpenSlideshow || ctx.saveOpenSlideshow();
    if (saved && !ctx.projectFolder.isEmpty()) {
        // QFileInfo gives an empty name for a path ending in a slash, so "/shows/Sea/" is cut to
        // "/shows/Sea" first and yields "Sea".
        const QString name = QFileInfo(QString(ctx.projectFolder).remove(QRegularExpression(QStringLiteral("/+$"))))
                                 .fileName();
        const int index = ProjectList::indexOf(ProjectList::list(ctx.folders.slideshowRoot), name);
        r.played = ctx.RunSlideshowPlayer(index);
    }
    if (powerAction >= 0 && powerAction <= 2 && ctx.power) {
        ShutdownAfterProduction(powerAction, *ctx.power);
        // After switching off nothing more is shown.
        r.showCompletion = powerAction != 0;
    }
    return r;
}
