/*
 * Runs the program as one modal dialog from InitInstance.
 */
#include "app/GlyphGenApp.h"

#include "app/GlyphGenDlg.h"

BEGIN_MESSAGE_MAP(CGlyphGenApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CGlyphGenApp::CGlyphGenApp() = default;

CGlyphGenApp::~CGlyphGenApp() = default;

BOOL CGlyphGenApp::InitInstance() {
    CGlyphGenDlg dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    // FALSE keeps the framework from entering its own message loop.
    return FALSE;
}
