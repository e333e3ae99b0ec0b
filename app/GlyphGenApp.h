#pragma once
// The application object: it runs the main dialog, and the program ends
// with it.

#include "platform/framework/Afx.h"

class CGlyphGenApp : public CWinApp {
public:
    CGlyphGenApp();
    ~CGlyphGenApp() override;

    BOOL InitInstance() override;

protected:
    DECLARE_MESSAGE_MAP()
};
