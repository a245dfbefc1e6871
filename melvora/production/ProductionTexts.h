#pragma once

#include <QString>

// The status and message texts a video production shows while it works.
// They carry no number in the translation table, so the production keeps
// them here, one line per text in all five interface languages.
namespace ProductionTexts {

enum class Id {
    PreparePictures,        // status before the pictures are converted
    ConvertingPicture,      // "%1 of %2" while converting
    CalculatingSlides,      // status before the transitions
    CalculatingSlide,       // "%1 of %2" while rendering transitions
    LoadingAudio,
    PreparingAudio,
    AddPictures,            // the frame list is built
    ConvertingAudioWait,    // the audio titles are being joined
    ConvertingAudioNumber,  // followed by the title's number
    ReadFrame,              // "%d" is the frame number
    Of,                     // between frame number and frame count
    VideoFinalized,
};
constexpr int kCount = int(Id::VideoFinalized) + 1;

// The text in the language of the LanguageWord; English for an unknown word.
QString text(Id id, const QString &languageWord);

} // namespace ProductionTexts
