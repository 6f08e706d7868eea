// vellumin-bench-qtstart: a Qt Core program that starts and exits, the floor for a command's start.
#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return 0;
}
