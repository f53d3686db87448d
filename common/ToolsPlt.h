// common/ToolsPlt.h - MV_ToolsPlt, the base of the add-on's floating tool palettes.
//
// A palette is a modeless dialog of the dialog manager that is also registered with the host as
// a palette, so the host can close it, hide it while it hides its own palettes and disable its
// items while busy. The base owns the dialog's life and turns the dialog manager's messages and
// the host's palette messages into calls of the virtual operations below (declared in slot
// order); a derived class gives the resource, the size, the host flags and the items' behaviour.
//
// The base also keeps the tool palette's read-out state (the terrain mesh whose heights it
// shows while a point is input), so that the layers below the shell can reset it.
#pragma once

#include "common/Poly.h"

#include "HostElements.h"
#include "HostTypes.h"

class MV_ToolsPlt {
public:
    // The read-out idle: no mesh, the empty box.
    MV_ToolsPlt();
    // Sets the fields back and clears CurrentPalette; the owner closes the dialog first.
    virtual ~MV_ToolsPlt();

    MV_ToolsPlt(const MV_ToolsPlt&) = delete;
    MV_ToolsPlt& operator=(const MV_ToolsPlt&) = delete;

    // Slots 0 to 18.
    virtual void SetClientSize(Int16 dialog);
    virtual void Hide();
    virtual void Show();
    // Every field back to its constructed value.
    virtual void Reset();
    // Called first for every dialog message.
    virtual void OnMessage(Int16 dialog, Int16 item);
    // Focuses the open dialog; nothing while dialogId is 0 (also during the dialog's init, which
    // runs before DGModelessInit has given the id).
    virtual void SetFocus();
    // Called after the dialog has closed and been reset.
    virtual void OnClosed();
    virtual void ToggleVisible();
    // hide false always shows and updates; hide true hides and updates only a visible palette.
    virtual void SetHidden(bool hide);
    // Item 0 stands for the whole dialog.
    virtual void EnableItems(bool enable);
    // Creates the dialog; firstOpen is cleared even when that fails.
    virtual void Open();
    // Closes an open dialog; resets the fields and clears CurrentPalette in every case.
    virtual void Close();
    // After opening, after ToggleVisible and SetHidden, and when the dialog closes.
    virtual void UpdateItems();
    // Once after the dialog opened.
    virtual void UpdateState();
    // The answer to a click; its low 16 bits go back to the dialog manager.
    virtual Int32 ItemClicked(Int16 item, void* data);
    virtual void ItemChanged(Int16 item, void* data);
    virtual void NullMessage();
    virtual void Message15(void* data);
    virtual void UpdateUserItem(Int16 item, void* data);

    // True while the dialog is open and the dialog manager reports it visible.
    bool IsVisible() const;

    Int16 dialogId = 0;         // the open palette dialog; 0 = not open
    bool firstOpen = true;      // not opened since built, reset or closed
    Int16 resourceId = 0;       // dialog resource, set by the derived class before Open
    Int16 clientWidth = 0;
    Int16 clientHeight = 0;
    UInt32 hostFlags = 0;       // palette flags handed to the host at registration
    bool allowHostClose = true;
    bool allowHostHide = true;
    bool allowHostDisable = true;

    // The read-out: Reset leaves it alone.
    API_Element trackedMesh;        // the terrain mesh whose height the read-out shows
    double trackedBox[6];           // x, y, z minimum, then x, y, z maximum
    double trackedZMin = 0.0;
    double trackedZMax = 0.0;
    bool tracking = false;          // the read-out shows terrain heights
    MV_Poly trackedOutline;         // the outline of trackedMesh
};

// The palette that receives the host's palette messages: set by the init message of its
// dialog, cleared when that dialog closes, by Close and by the destructor.
extern MV_ToolsPlt* CurrentPalette;

// The dialog manager's callback of a palette dialog; userData is the palette.
Int16 PaletteDialogCallback(Int16 message, Int16 dialog, Int16 item, void* userData,
                            void* msgData);
// The host's control callback of the registered palette; messages for another reference or
// while no palette is current are ignored. Always 0.
GSErrCode PaletteHostCallback(Int32 referenceId, Int32 message);
