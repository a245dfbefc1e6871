#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Polls until a window is shown, then acts on it (modal loops of other
// windows and the wait for a started program run in between).
inline void whenVisible(QWidget *w, std::function<void()> action)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, w, action] {
        if (!w->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action();
    });
    timer->start();
}
