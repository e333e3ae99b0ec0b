// The program's entry point is the framework's start-up.

#include "platform/framework/Afx.h"

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
