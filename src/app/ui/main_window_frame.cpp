// The main window's frame handlers: visibility toggles, close buttons, side switches,
// width presets, switches and the entries that open the tool windows.

#include "analysis/ui/advanced_syntax_check_window.h"
#include "app/ui/about_window.h"
#include "app/ui/controls.h"
#include "app/ui/advanced_settings_window.h"
#include "app/ui/contribute_window.h"
#include "app/ui/feature_not_available_window.h"
#include "app/ui/globals.h"
#include "app/ui/help_window.h"
#include "app/ui/main_frame.h"
#include "app/ui/main_window.h"
#include "app/ui/plugins_window.h"
#include "app/ui/sliding_panel.h"
#include "app/ui/user_panel_window.h"
#include "editor/ui/editor_settings_window.h"
#include "editor/ui/editor_tabs.h"
#include "editor/ui/goto_window.h"
#include "editor/ui/project_window.h"
#include "editor/ui/rename_window.h"
#include "editor/ui/search_replace_window.h"
#include "gamefiles/ui/gothic_starter_window.h"
#include "gamefiles/ui/ini_creator_window.h"
#include "gamefiles/ui/tex_converter_window.h"
#include "gamefiles/ui/vdfs_reader_window.h"
#include "gamefiles/ui/zen_repairer_window.h"
#include "gamefiles/ui/zen_updater_window.h"
#include "generators/npc/ui/basic_script_creator_window.h"
#include "generators/npc/ui/campsite_window.h"
#include "generators/npc/ui/create_npcs_window.h"
#include "generators/npc/ui/npc_appearance_updater_window.h"
#include "texttools/ui/ou_im_exporter_window.h"
#include "texttools/ui/ou_updater_window.h"
#include "texttools/ui/speakers_export_window.h"
#include "texttools/ui/text_ex_importer_window.h"

#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

// Opens a tool window without blocking; a null window pointer is skipped, so every menu entry
// below can pass its global form pointer without its own check.
void showTool(TToolWindow* w)
{
    if (w)
        w->ShowNonModal();
}

// Modal counterpart of showTool, with the same null guard.
void showModal(TToolWindow* w)
{
    if (w)
        w->ShowModal();
}

}  // namespace

using Piece = TMainFrame::Piece;
using Side = TMainFrame::Side;

// Gives the editor tabs the frame's status labels, the status button and the two popup menus, so
// the tabs write their status and attach their menus to controls owned by the frame.
// SetTabsCaption runs only after all of these are assigned.
void TForm1::ConnectFrameToTabs()
{
    TTabStatusControls& s = tabs_->Status;
    s.Label1 = frame_->Label1;
    s.Label2 = frame_->Label2;
    s.Label6 = frame_->Label6;
    s.Label7 = frame_->Label7;
    s.Label18 = frame_->Label18;
    s.Label19 = frame_->Label19;
    s.Label84 = frame_->Label84;
    s.Button150 = frame_->Button150;
    tabs_->SetTabPopup(frame_->PopupMenu2);
    tabs_->SetEditorPopup(frame_->PopupMenu1);
    tabs_->SetTabsCaption();
}

// View menu switches: each entry passes its one Piece to TogglePiece, so showing and hiding is
// decided by the frame.
void TForm1::MenuItem52Click() { frame_->TogglePiece(Piece::MainToolbar); }
void TForm1::MenuItem65Click() { frame_->TogglePiece(Piece::DialogToolbar); }
void TForm1::MenuItem298Click() { frame_->TogglePiece(Piece::RightToolbar); }
void TForm1::MenuItem49Click() { frame_->TogglePiece(Piece::DialogPanel); }
void TForm1::MenuItem131Click() { frame_->TogglePiece(Piece::TreeViewPanel); }
void TForm1::MenuItem186Click() { frame_->TogglePiece(Piece::FolderViewPanel); }
void TForm1::MenuItem51Click() { frame_->TogglePiece(Piece::LowerLine1); }
void TForm1::MenuItem53Click() { frame_->TogglePiece(Piece::LowerLine2); }

// Close buttons. Three of them simply hide a panel; the other four go through ClosePiece with the
// same Piece the matching View switch toggles.
void TForm1::SpeedButton20Click() { frame_->Panel39->setVisible(false); }
void TForm1::SpeedButton21Click() { frame_->ClosePiece(Piece::RightToolbar); }
void TForm1::SpeedButton22Click() { frame_->ClosePiece(Piece::DialogPanel); }
void TForm1::SpeedButton23Click() { frame_->ClosePiece(Piece::TreeViewPanel); }
void TForm1::SpeedButton24Click() { frame_->ClosePiece(Piece::FolderViewPanel); }
void TForm1::Button306Click() { frame_->Panel36->setVisible(false); }
void TForm1::Label10Click() { frame_->Panel8->setVisible(false); }

// Side switches, then width presets. Each preset handler passes the menu item that was clicked, so
// one frame method serves all four presets of a view.
void TForm1::MenuItem76Click() { frame_->ToggleSide(Side::Dialog); }
void TForm1::MenuItem192Click() { frame_->ToggleSide(Side::TreeView); }
void TForm1::MenuItem193Click() { frame_->ToggleSide(Side::FolderView); }
void TForm1::MenuItem133Click() { frame_->SetTreeViewWidth(frame_->MenuItem133); }
void TForm1::MenuItem134Click() { frame_->SetTreeViewWidth(frame_->MenuItem134); }
void TForm1::MenuItem135Click() { frame_->SetTreeViewWidth(frame_->MenuItem135); }
void TForm1::MenuItem136Click() { frame_->SetTreeViewWidth(frame_->MenuItem136); }
void TForm1::MenuItem188Click() { frame_->SetFolderViewWidth(frame_->MenuItem188); }
void TForm1::MenuItem189Click() { frame_->SetFolderViewWidth(frame_->MenuItem189); }
void TForm1::MenuItem190Click() { frame_->SetFolderViewWidth(frame_->MenuItem190); }
void TForm1::MenuItem191Click() { frame_->SetFolderViewWidth(frame_->MenuItem191); }

// Option switches: each flips one frame setting.
void TForm1::MenuItem150Click() { frame_->ToggleStartMaximized(); }
void TForm1::MenuItem361Click() { frame_->ToggleTextsGoingRight(); }
void TForm1::MenuItem368Click() { frame_->ToggleMovingTextsStopped(); }
void TForm1::MenuItem46Click() { frame_->ToggleAlwaysOnTop(); }

// One handler shared by the arrow buttons of three sliding panels. sender() tells which arrow was
// pressed; a sender that matches no arrow starts no slide.
void TForm1::SpeedButton27Click()
{
    // Each arrow opens its own panel, exactly as passing the mouse over it does.
    for (TSlidingPanel* p : {frame_->Panel5, frame_->Panel15, frame_->Panel53}) {
        if (sender() == p->Arrow())
            p->StartSlide();
    }
}

// Form7 opens modal, the other two as non-modal tool windows.
void TForm1::MenuItem30Click() { showModal(Form7); }
void TForm1::MenuItem43Click() { showTool(Form10); }
void TForm1::MenuItem45Click() { showTool(Form8); }

// Opens Form10 in its plain find mode; MenuItem40 below opens it for find-in-files instead.
void TForm1::MenuItem39Click()
{
    if (Form10)
        Form10->ShowForFind();
}

void TForm1::MenuItem40Click()
{
    if (Form10)
        Form10->ShowForFindInFiles();
}

// Find next: FindAgain(false) runs first, and the window opens only when that returns false and
// the search field is empty. If it fails while text is present, nothing opens.
void TForm1::MenuItem41Click()
{
    // With nothing to search for yet, the window opens to take the text.
    if (Form10 && !Form10->FindAgain(false) && Form10->LabeledEdit1->Edit->text().isEmpty())
        Form10->ShowForFind();
}

// Same as MenuItem41Click, but FindAgain is passed true.
void TForm1::MenuItem42Click()
{
    if (Form10 && !Form10->FindAgain(true) && Form10->LabeledEdit1->Edit->text().isEmpty())
        Form10->ShowForFind();
}

// Quick search sends the text of the frame's LabeledEdit11 to Form10; both must exist.
void TForm1::BitBtn25Click()
{
    if (Form10 && frame_->LabeledEdit11)
        Form10->QuickSearch(frame_->LabeledEdit11->text());
}
// Tool window entries, all non-modal and all skipped when their form is null.
void TForm1::MenuItem123Click() { showTool(Form9); }
void TForm1::MenuItem358Click() { showTool(Form30); }
void TForm1::MenuItem367Click() { showTool(Form31); }
void TForm1::Button145Click() { showTool(Form15); }
void TForm1::MenuItem341Click() { showTool(Form26); }
void TForm1::MenuItem120Click() { showTool(Form14); }
void TForm1::SpeedButton33Click() { showTool(Form28); }
void TForm1::MenuItem149Click() { showTool(Form16); }
void TForm1::SpeedButton8Click() { showTool(Form18); }
void TForm1::MenuItem232Click() { showTool(Form20); }
void TForm1::MenuItem295Click() { showTool(Form22); }
void TForm1::MenuItem297Click() { showTool(Form23); }

// Plugin 0 is checked. If it is missing, Form35 reports the version the creator needs, and nothing
// happens when Form35 is null.
void TForm1::MenuItem323Click()
{
    // The creator needs script library 1.1.0 or newer.
    if (IsPluginOfVersionAvailable(0, 1, 1, 0))
        showTool(Form24);
    else if (Form35)
        Form35->ShowMissingLibrary(1, 1, 0);
}

void TForm1::MenuItem340Click() { showTool(Form25); }
void TForm1::MenuItem342Click() { showTool(Form27); }
void TForm1::MenuItem352Click() { showTool(Form29); }
void TForm1::MenuItem409Click() { showTool(Form33); }
void TForm1::MenuItem158Click() { showModal(Form19); }
void TForm1::MenuItem294Click() { showTool(Form21); }
void TForm1::MenuItem410Click() { showTool(Form34); }
void TForm1::ToolButton29Click() { showModal(Form13); }
void TForm1::ToolButton9Click() { showModal(Form12); }
// When Form11 is already visible, Label15Click runs on it before it is shown again non-modally,
// and the modal show below is skipped.
void TForm1::MenuItem64Click()
{
    // The start notice may still be up: it stays, without its countdown.
    if (Form11 && Form11->isVisible()) {
        Form11->Label15Click();
        Form11->ShowNonModal();
        return;
    }
    showModal(Form11);
}

// Starts a new file, with all three flags of NewFileFull passed as false.
void TForm1::Button3Click()
{
    NewFileFull(false, false, false);
}

// The popup opens at the mouse pointer's position, not anchored to the button.
void TForm1::BitBtn2Click()
{
    frame_->PopupMenu4->popup(QCursor::pos());
}
