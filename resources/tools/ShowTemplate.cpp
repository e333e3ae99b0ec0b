// Shows one dialog template of the program's resources as a dialog, in the
// language the environment chooses (LANG=ko_KR.UTF-8 for Korean), so that
// it can be looked at, or saved as a picture, before any application
// dialog exists.
//
//   ShowTemplate [--filled] [--png FILE] TEMPLATE_ID
//
// --filled sets the main dialog up as the application will: the captions
// from the string table, the installed faces in the face list, the first
// items selected, the range boxes and the new-font button ticked.
// --png saves the dialog's client area as FILE once it shows, and ends.

#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/FontOptionMaps.h"
#include "generation/FaceExclusion.h"
#include "platform/framework/Afx.h"
#include "platform/framework/WindowHandle.h"
#include "resources/MainDialogCaptions.h"
#include "resources/resource.h"

namespace {

constexpr const char* kUsage =
    "usage: ShowTemplate [--filled] [--png FILE] TEMPLATE_ID\n"
    "  shows a dialog template of the resources (102 the main dialog, 100 the About box)\n"
    "  --filled    captions, faces, selections and ticks as the application sets them\n"
    "  --png FILE  save the dialog as a PNG picture once it shows, then end\n";

int AddFace(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM list) {
    if (!typoran::IsExcludedFace(font->lfFaceName)) reinterpret_cast<CComboBox*>(list)->AddString(font->lfFaceName);
    return 1;
}

class CTemplateDlg : public CDialog {
public:
    CTemplateDlg(UINT id, bool filled, std::string png) : CDialog(id), filled_(filled), png_(std::move(png)) {}

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        if (filled_ && m_nIDTemplate == IDD_MAIN) Fill();
        if (!png_.empty()) QTimer::singleShot(200, [this] { Save(); });
        return TRUE;
    }

private:
    void Fill() {
        for (const auto& caption : typoran::kMainDialogCaptions)
            SetDlgItemText(caption.control, LoadResourceString(UINT(caption.string)).c_str());
        if (CMenu* menu = GetSystemMenu(FALSE)) {
            menu->AppendMenu(MF_SEPARATOR);
            menu->AppendMenu(MF_STRING, IDM_ABOUTBOX, LoadResourceString(IDS_ABOUTBOX).c_str());
        }
        SetIcon(LoadIconA(AfxGetResourceHandle(), IDR_MAINFRAME), TRUE);
        static_cast<CButton*>(GetDlgItem(IDC_NEW_FONT))->SetCheck(BST_CHECKED);
        static_cast<CButton*>(GetDlgItem(IDC_HANGUL))->SetCheck(BST_CHECKED);
        static_cast<CButton*>(GetDlgItem(IDC_ASCII))->SetCheck(BST_CHECKED);
        auto* faces = static_cast<CComboBox*>(GetDlgItem(IDC_FONT));
        CDC* context = GetDC();
        EnumFontFamiliesA(context != nullptr ? context->m_hDC : nullptr, nullptr, AddFace,
                          reinterpret_cast<LPARAM>(faces));
        ReleaseDC(context);
        for (const auto& [control, index] : {std::pair{IDC_FONT, 0},
                                             {IDC_SIZE, typoran::kDefaultSizeIndex},
                                             {IDC_WEIGHT, 1},
                                             {IDC_UNDERLINE, 0},
                                             {IDC_ITALIC, 0}})
            static_cast<CComboBox*>(GetDlgItem(control))->SetCurSel(index);
    }
    void Save() {
        const bool saved = m_hWnd->widget && m_hWnd->widget->grab().save(QString::fromStdString(png_), "PNG");
        if (!saved) std::fprintf(stderr, "ShowTemplate: cannot save %s\n", png_.c_str());
        result_ = saved ? 0 : 1;
        EndDialog(IDOK);
    }

    bool filled_;
    std::string png_;

public:
    int result_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    bool filled = false;
    std::string png;
    UINT id = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (std::strcmp(argv[i], "--filled") == 0) {
            filled = true;
        } else if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc) {
            png = argv[++i];
        } else if (id == 0 && std::strtoul(argv[i], nullptr, 10) != 0) {
            id = UINT(std::strtoul(argv[i], nullptr, 10));
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (id == 0) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    QApplication application(argc, argv);
    CTemplateDlg dialog(id, filled, png);
    if (dialog.DoModal() == -1) {
        std::fprintf(stderr, "ShowTemplate: no dialog template %u\n", id);
        return 1;
    }
    return dialog.result_;
}
