// The application object, the framework's start-up, the application title
// and the message box of the framework.

#include <QApplication>
#include <QEventLoop>
#include <filesystem>
#include <system_error>

#include "platform/framework/Afx.h"
#include "platform/framework/ApplicationStart.h"
#include "platform/framework/Resources.h"
#include "platform/framework/Startup.h"
#include "platform/kernel/CodePage.h"

namespace {

CWinApp* theApplication = nullptr;

// The program file's name without its extension, code page 949. Made
// once and never destroyed: a thread may still show a message box while
// the program ends.
const std::string& ProgramTitle() {
    static const std::string* title = [] {
        std::error_code error;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
        const std::string name = error ? std::string() : program.stem().string();
        return new std::string(typoran::platform::Utf8ToCp949(name).value_or(name));
    }();
    return *title;
}

}  // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCSTR appName) {
    theApplication = this;
    if (appName != nullptr) {
        appName_ = appName;
        m_pszAppName = appName_.c_str();
    }
}

CWinApp::~CWinApp() {
    if (theApplication == this) theApplication = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() {
    // The loop of a program with a main window: it ends when the window
    // goes.
    while (m_pMainWnd != nullptr && IsWindow(m_pMainWnd->m_hWnd))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return ExitInstance();
}

int CWinApp::ExitInstance() { return 0; }

HICON CWinApp::LoadIcon(UINT id) const { return ::LoadIconA(AfxGetResourceHandle(), id); }

// The program has no help file.
void CWinApp::OnHelp() {}

CWinApp* AfxGetApp() { return theApplication; }

CWnd* AfxGetMainWnd() { return theApplication != nullptr ? theApplication->m_pMainWnd : nullptr; }

LPCSTR AfxGetAppName() {
    if (theApplication != nullptr && theApplication->m_pszAppName != nullptr) return theApplication->m_pszAppName;
    return ProgramTitle().c_str();
}

HINSTANCE AfxGetResourceHandle() { return &ProgramResources(); }

int AfxMessageBox(LPCSTR text, UINT type, UINT) {
    if (!(type & MB_ICONMASK)) type |= MB_ICONEXCLAMATION;
    CWnd* main = AfxGetMainWnd();
    return MessageBoxA(main != nullptr ? main->m_hWnd : nullptr, text, AfxGetAppName(), type);
}

std::string LoadResourceString(UINT id) {
    const StringResource* string = typoran::platform::FindString(*AfxGetResourceHandle(), id);
    if (string == nullptr) return {};
    return typoran::platform::Utf8ToCp949(string->text).value_or(std::string());
}

int AfxWinMain(int argc, char** argv) {
    const auto application = typoran::platform::framework::MakeApplicationOrExit(argc, argv);
    typoran::platform::framework::StartFramework();
    CWinApp* program = AfxGetApp();
    if (program == nullptr) return 1;
    if (program->m_pszAppName == nullptr) program->m_pszAppName = ProgramTitle().c_str();
    if (!program->InitInstance()) return program->ExitInstance();
    return program->Run();
}
