#pragma once

#include "TestSupport.h"
#include "production/VideoJob.h"
#include "production/VideoProduction.h"

#include <QColor>

// A slideshow folder with pictures made in the test, and a job over it.
struct ProductionFixture {
    testsupport::TempFolder folder;

    // Writes a JPEG of the given size into the project folder.
    QString addPicture(const QString &name, QSize size, QColor colour);
    VideoJob job(const QString &code, VideoFormats::Norm norm = VideoFormats::Norm::Pal) const;
    // Runs a production to its end; `during` is called at the first message.
    VideoProduction::Result run(VideoProduction &production, const VideoJob &job, QStringList *messages = nullptr,
                                std::function<void()> during = {});
    QString project() const { return folder.path() + "/project/"; }
};
