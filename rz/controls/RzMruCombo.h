#pragma once
// The MRU combo box: a framed combo box that keeps the texts entered in it, most recent first, in an
// INI file or the registry, with an edit menu of its own whose last entry forgets the current text.

#include "platform/gui/Menus.h"
#include "rz/base/RzRegIniFile.h"
#include "rz/controls/RzComboBox.h"

#include <array>
#include <string>

class TRzMRUComboBox : public TRzCustomComboBox {
public:
    static constexpr int kDefaultMaxHistory = 25;
    static constexpr int kMenuItems = 10;
    // The menu's entries by position.
    enum TMenuEntry {
        meUndo = 0,
        meCut = 2,
        meCopy = 3,
        mePaste = 4,
        meDelete = 5,
        meSelectAll = 7,
        meRemove = 9
    };

    explicit TRzMRUComboBox(TComponent* AOwner);

    TRzRegIniFile* MruRegIniFile() const { return FMruRegIniFile; }
    virtual void SetMruRegIniFile(TRzRegIniFile* Value);
    std::string MruPath;
    std::string MruSection;
    std::string MruID;
    int MaxHistory = kDefaultMaxHistory;
    bool SelectFirstItemOnLoad = false;
    const std::string& RemoveItemCaption() const { return FRemoveItemCaption; }
    void SetRemoveItemCaption(const std::string& Value);
    TNotifyEvent OnEnterKeyPressed;
    TNotifyEvent OnEscapeKeyPressed;

    TPopupMenu* Menu() const { return FMenu; }
    TMenuItem* MenuItem(int Index) const { return FMenuItems.at(static_cast<size_t>(Index)); }

    // Ordered: the stored order is taken over, existing items moved; else only new texts are added.
    virtual void LoadMRUData(bool Ordered);
    virtual void SaveMRUData();
    // The current text to the top of the history, then saved.
    virtual void UpdateMRUList();

    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    virtual void CreatePopupMenuItems();
    virtual void InitializePopupMenuItems();
    virtual void AddMenuItemsToPopupMenu();
    virtual void SetupMenuItem(TMenuItem* Item, const std::string& Caption, TNotifyEvent OnClick);
    virtual void EnterKeyPressed();
    virtual void EscapeKeyPressed();
    void CreateWnd() override;
    void KeyPress(char& Key) override;
    void DoExit() override;

private:
    // The store named by the properties is complete.
    bool HasStore() const;
    // Runs Work on the store: the one set, or one made for the registry path and freed afterwards.
    void WithStore(const std::function<void(TRzRegIniFile*)>& Work);
    void MenuPopup(TObject* Sender);
    void RemoveItemClick(TObject* Sender);

    TRzRegIniFile* FMruRegIniFile = nullptr;
    std::string FRemoveItemCaption = "&Remove item from history list";
    bool FHistoryLoaded = false;
    TPopupMenu* FMenu = nullptr;
    std::array<TMenuItem*, kMenuItems> FMenuItems{};
    int FNextTag = 0;
};
