#include "kyrolane.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    kyrolane::Kyrolane window;
    // kyrolane FILE: the window opens with FILE chosen, as if picked with Ctrl+O.
    if (const QStringList arguments = application.arguments(); arguments.size() > 1) {
        window.ChooseFile(arguments.at(1));
    }
    window.show();
    return application.exec();
}
