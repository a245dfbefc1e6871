#pragma once

#include <QString>

class AppContext;

// The PC slideshow: the open slideshow played by the slideshow player.

// "Diashow Player starten": brings the player into the slideshow root,
// saves a changed slideshow (or deletes one marked for discarding) and runs
// the player with its own list of slideshows, waiting until it ends.
bool StartPlayerFromMenu(AppContext &ctx);

// What the completion dialog shows after a PC slideshow.
struct PcSlideshowResult {
    bool played = false;          // the player was started and has ended
    bool showCompletion = true;   // false after a shut-down request
    QString mainText;             // text 4602
    QString subText;              // text 4611
    bool showPlayerIcon = true;
    QString playerIconHint;       // text 4619
};

// The make wizard's PC target: saves the open slideshow, runs the player on
// it (its position in the selection list) and waits, then runs the
// after-production power action: -1 none, 0 shut down, 1 hibernate,
// 2 stand by.
PcSlideshowResult MakePcSlideshow(AppContext &ctx, int powerAction);
