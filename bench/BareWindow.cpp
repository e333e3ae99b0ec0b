// The floor of a start: a Qt program that shows one empty window of the
// given size (the dialog's) and does nothing else. Linked with
// QuitWhenPainted.cpp, it ends once the window is painted and idle.
//
// Usage: typoran_bare_window WIDTH HEIGHT

#include <QApplication>
#include <QWidget>
#include <cstdlib>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 3) return 2;
    QWidget window;
    window.setFixedSize(std::atoi(argv[1]), std::atoi(argv[2]));
    window.show();
    return application.exec();
}
