/*
 * Builds a window for trying out drag docking: a toolbar set up as the dockable control and a
 * left-aligned panel set up to receive it.
 */
#include "rz/demo/RzDockForm.h"

TRzDockDemo BuildRzDockForm(TComponent* Owner) {
    TRzDockDemo D;
    D.Form = new TForm(Owner);
    D.Form->SetCaption("Docking");
    // A frame of its own: the form can be moved and closed like any window.
    D.Form->SetBorderStyle(bsSizeable);
    D.Form->SetClientWidth(kRzDockClientWidth);
    D.Form->SetClientHeight(kRzDockClientHeight);

    D.Toolbar = new TRzToolbar(D.Form);
    D.Toolbar->SetName("DockToolbar");
    D.Toolbar->SetCaption("Tools");
    D.Toolbar->SetParent(D.Form);
    // Both settings are needed: dkDock makes the drag a docking one, and dmAutomatic starts it
    // from a mouse press.
    D.Toolbar->DragKind = dkDock;
    D.Toolbar->DragMode = dmAutomatic;
    for (const char* Caption : {"Open", "Save"}) {
        // Owned by the form but parented to the toolbar, so the buttons travel with it when it
        // docks or floats.
        auto* B = new TRzToolButton(D.Form);
        B->SetCaption(Caption);
        B->SetShowCaption(true);
        B->SetParent(D.Toolbar);
    }

    D.Site = new TRzPanel(D.Form);
    D.Site->SetName("DockSite");
    D.Site->SetAlign(alLeft);
    D.Site->SetWidth(kRzDockSiteWidth);
    D.Site->SetBorderOuter(fsLowered);
    D.Site->SetParent(D.Form);
    D.Site->DockSite = true;
    D.Site->UseDockManager = true;
    D.Site->CreateDockManager();
    return D;
}
