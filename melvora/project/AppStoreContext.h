#pragma once

#include "AudioList.h"
#include "StoreContext.h"

class AppContext;

// The store's context as the running program sees it: its folders, language,
// product name, dialogs, error log and texts; the player starts through
// AppContext::RunSlideshowPlayer. The context refers to app, which must
// outlive it.
StoreContext MakeStoreContext(AppContext &app);

// Deletes the rotation undo pictures of the working folder; they belong to
// the slideshow that was open until now.
void DeleteRotationUndoPictures(const AppContext &app);

// What the audio list needs of the running program.
AudioListContext MakeAudioListContext(AppContext &app);
