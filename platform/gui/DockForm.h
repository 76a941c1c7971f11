// The floating host of an undocked control: a small tool window that holds the control alone at its
// client size. A drag on its caption is a dock drag of the control (dropped on no site, it moves the
// host); the host goes away when the control leaves it.
#pragma once

#include "platform/gui/Forms.h"

class TCustomDockForm : public TCustomForm {
public:
    explicit TCustomDockForm(TComponent* AOwner);
    void Dispatch(TMessage& Message) override;
};
