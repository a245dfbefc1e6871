#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QSlider;
class QVBoxLayout;

// A caption above a horizontal bar with a small number field beside it,
// the way the editor's tool dialogs lay out their settings. Answers the caption.
QLabel *addBarWithField(QVBoxLayout *into, const QString &caption, QSlider *&bar, QLineEdit *&field, int low,
                        int high);
