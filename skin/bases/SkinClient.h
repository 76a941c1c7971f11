#pragma once
// What every skinned control answers, whichever family it belongs to: the descendants of the skinned
// bases and the skinned wrappers of the class library's own controls (labels, bevels, views, edits).
// The form's skin walk and a frame's hand-over of its controls' skin talk to a control through it.

class TspSkinData;

class TspSkinClient {
public:
    // The skin the control draws from; none for none.
    virtual TspSkinData* SkinData() const = 0;
    // Takes a skin; each family says when it re-reads its look at once.
    virtual void SetSkinData(TspSkinData* Value) = 0;
    // Looks the control's description up again and redraws with it (or with the default look).
    virtual void ChangeSkinData() = 0;

protected:
    ~TspSkinClient() = default;
};
