#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel w(QStringLiteral("Lumetra"));
    w.resize(1024, 768);
    w.show();
    return app.exec();
}
