#pragma once
// The type words of SKINOBJECTS and SKINCONTROLS entries ("stdbutton", "combobox" ...) and the
// description classes they name.

#include "skin/model/SkinControlData.h"
#include "skin/model/SkinObjectData.h"

#include <memory>
#include <string>
#include <vector>

template <class Root> struct TspTypeWord {
    const char* Word;
    const TspRecordClass<Root>& (*Class)();
};

// In the order the reader compares them.
const std::vector<TspTypeWord<TspDataSkinObject>>& ObjectTypeWords();
const std::vector<TspTypeWord<TspDataSkinControl>>& ControlTypeWords();
// In the order the writer tests a description's class, descendants before their bases.
const std::vector<TspTypeWord<TspDataSkinObject>>& ObjectTypeWordsWriteOrder();
const std::vector<TspTypeWord<TspDataSkinControl>>& ControlTypeWordsWriteOrder();

// A new description of the class the word names; null for a word outside the table.
std::unique_ptr<TspDataSkinObject> CreateSkinObject(const std::string& TypeWord, const std::string& IDName);
std::unique_ptr<TspDataSkinControl> CreateSkinControl(const std::string& TypeWord, const std::string& IDName);
// The word of the first row whose class the description is or descends from; empty when none.
std::string ObjectTypeWord(const TspDataSkinObject& Object);
std::string ControlTypeWord(const TspDataSkinControl& Control);
