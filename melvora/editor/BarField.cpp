/*
 * Stacks a caption over a slider and a narrow number field in the caller's layout; both controls
 * are handed back through the references, and the caller connects them.
 */
#include "BarField.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>

QLabel *addBarWithField(QVBoxLayout *into, const QString &caption, QSlider *&bar, QLineEdit *&field, int low,
                        int high)
{
    auto *label = new QLabel(caption);
    into->addWidget(label);
    auto *row = new QHBoxLayout;
    bar = new QSlider(Qt::Horizontal);
    bar->setRange(low, high);
    field = new QLineEdit;
    field->setMaximumWidth(50);
    row->addWidget(bar, 1);
    row->addWidget(field);
    into->addLayout(row);
    return label;
}
