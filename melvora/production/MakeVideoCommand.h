#pragma once

#include <QStringList>
#include <QTextStream>

namespace MakeVideoCommand {

// melvora-make video SLIDESHOW_FOLDER --format CODE [--ntsc] [--resolution N]
//   [--3gp-resolution N] [--audio-bitrate K] [--out DIR]
int run(const QStringList &args, QTextStream &out, QTextStream &err);

} // namespace MakeVideoCommand
