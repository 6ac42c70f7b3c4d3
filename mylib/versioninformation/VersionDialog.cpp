#include "mylib/versioninformation/VersionInformation.h"

TFormVersionDialog::TFormVersionDialog(TComponent* owner) : TForm(owner) {
    CreateLayout();
    DoCreate();
}

void TFormVersionDialog::FormCreate(TObject*) {
    SetCaption("バージョン情報");
    if (Application) Image->SetPicture(Application->Icon);
    // Drawn at its own size from here, the 32 x 32 icon sits in the middle of the 49 x 49 panel.
    Image->SetLeft(8);
    Image->SetTop(8);
    LinkLabel1 = new TLinkLabel(this);
    LinkLabel1->SetParent(PanelHotLink);
    LinkLabel1->SetTop(0);
    LinkLabel1->SetLeft(0);
    LinkLabel2 = new TLinkLabel(this);
    LinkLabel2->SetParent(PanelHotLink);
    LinkLabel2->SetTop(14);
    LinkLabel2->SetLeft(0);
    // Escape closes the box as OK does: there is nothing to cancel.
    ButtonOK->Cancel = true;
}

void TFormVersionDialog::ButtonOKClick(TObject*) {
    SetModalResult(mrOk);
}
