#include "rz/controls/RzDateTimeText.h"

#include "platform/core/Text.h"
#include "platform/sys/Locale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

enum class TTokenKind { None, Letter, Digit };

constexpr int kMonths = 12;
constexpr int kLastMonth = 12;
constexpr int kFirstFourDigitYear = 1000;
constexpr int kFirstFullYear = 100;
constexpr int kHalfDay = 12;
constexpr int kHoursPerDay = 24;
constexpr int kLastMinute = 59;
constexpr int kLastMSec = 999;
// "dd " in front of the month name the locale writes for "dd MMMM".
constexpr std::size_t kDayPrefix = 3;

// The letters of the format (upper case) that are in Allowed, each once, in order of first use.
std::string RoleOrder(const std::string& Format, const std::string& Allowed) {
    std::string Order;
    for (char C : win::CharUpper(Format))
        if (Allowed.find(C) != std::string::npos && Order.find(C) == std::string::npos) Order += C;
    return Order;
}

TTokenKind KindOf(char C) {
    if (win::IsCharAlpha(C)) return TTokenKind::Letter;
    if (win::IsCharAlphaNumeric(C)) return TTokenKind::Digit;
    return TTokenKind::None;
}

// Takes the next run of letters or digits off the front of Input, skipping separators before it.
TTokenKind FetchToken(std::string& Input, std::string& Token) {
    std::size_t Start = 0;
    while (Start < Input.size() && KindOf(Input[Start]) == TTokenKind::None)
        ++Start;
    Token.clear();
    if (Start == Input.size()) {
        Input.clear();
        return TTokenKind::None;
    }
    const TTokenKind Kind = KindOf(Input[Start]);
    std::size_t End = Start;
    while (End < Input.size() && KindOf(Input[End]) == Kind)
        ++End;
    Token = Input.substr(Start, End - Start);
    Input.erase(0, End);
    return Kind;
}

// The parts a digit run of this length splits into when it is typed without separators.
std::vector<std::size_t> DateSplit(std::size_t Length) {
    switch (Length) {
    case 3:
        return {1, 2};
    case 4:
        return {2, 2};
    case 5:
        return {1, 2, 2};
    case 6:
        return {2, 2, 2};
    case 8:
        return {2, 2, 4};
    default:
        return {};
    }
}

std::vector<std::string> SplitRun(const std::string& Run, const std::vector<std::size_t>& Parts) {
    std::vector<std::string> Out;
    std::size_t At = 0;
    for (std::size_t Len : Parts) {
        Out.push_back(Run.substr(At, Len));
        At += Len;
    }
    return Out;
}

struct TDateParts {
    int Year = 0, Month = 0, Day = 0;
    std::string Order;
    // A second day was met: the text names no real date.
    bool Impossible = false;

    void Assign(int N) {
        if (Order.empty()) return;
        char Role = Order[0];
        if (N >= kFirstFourDigitYear)
            Role = 'Y';
        else if (N > kLastMonth && Role != 'Y')
            Role = 'D';
        if (Order.find(Role) == std::string::npos) {
            // A number only a day can take after the day was given (13/14/2001) is refused rather
            // than read as another date.
            if (Role == 'D') Impossible = true;
            return;
        }
        if (Role == 'Y')
            Year = N;
        else if (Role == 'M')
            Month = N;
        else
            Day = N;
        Order.erase(Order.find(Role), 1);
    }
};

// The month (1..12) a word names in the program's settings or the two locales' "dd MMMM" text; 0 if none.
int MonthOfWord(const std::string& Word, int Year) {
    for (int M = 1; M <= kMonths; ++M) {
        if (Word == win::CharUpper(ShortMonthNames[M]) || Word == win::CharUpper(LongMonthNames[M])) return M;
        const TDateTime First = EncodeDate(Year, M, 1);
        for (win::LCID Locale : {win::LOCALE_USER_DEFAULT, win::LOCALE_EN_US}) {
            const std::string Text = win::GetDateFormat(Locale, First, "dd MMMM");
            if (Text.size() > kDayPrefix && Word == win::CharUpper(Text.substr(kDayPrefix))) return M;
        }
    }
    return 0;
}

} // namespace

TDateTime StrToDateEx(const std::string& Text) {
    const std::string Trimmed = Trim(Text);
    if (Trimmed.empty()) return 0;
    TDateParts P;
    P.Order = RoleOrder(ShortDateFormat, "DMY");
    DecodeDate(Date(), P.Year, P.Month, P.Day);
    const bool HasSeparator = Trimmed.find(DateSeparator) != std::string::npos;
    std::string Input = win::CharUpper(Trimmed);
    const int ThisYear = P.Year;
    for (int Pass = 0; Pass < 3; ++Pass) {
        std::string Token;
        TTokenKind Kind;
        while ((Kind = FetchToken(Input, Token)) == TTokenKind::Letter) {
            if (int M = MonthOfWord(Token, ThisYear)) {
                P.Month = M;
                const std::size_t At = P.Order.find('M');
                if (At != std::string::npos) P.Order.erase(At, 1);
            }
        }
        if (Token.empty() || P.Order.empty()) break;
        const std::vector<std::size_t> Split = DateSplit(Token.size());
        if (!Split.empty() && !HasSeparator && P.Order != "Y") {
            for (const std::string& Part : SplitRun(Token, Split))
                P.Assign(StrToInt(Part));
        } else {
            P.Assign(StrToInt(Token));
        }
    }
    if (P.Impossible) return 0;
    if (P.Month > kLastMonth) {
        // Month and day typed the other way round are exchanged; when neither can be a month the
        // text is no date at all.
        if (P.Day > kLastMonth) return 0;
        std::swap(P.Month, P.Day);
    }
    TDateTime Result = 0;
    if (P.Year >= kFirstFullYear) return TryEncodeDate(P.Year, P.Month, P.Day, Result) ? Result : 0;
    std::string Written;
    for (char Role : RoleOrder(ShortDateFormat, "DMY")) {
        if (!Written.empty()) Written += DateSeparator;
        Written += std::to_string(Role == 'D' ? P.Day : Role == 'M' ? P.Month : P.Year);
    }
    return TryStrToDate(Written, Result) ? Result : 0;
}

TDateTime StrToTimeEx(const std::string& Text) {
    std::string Order = RoleOrder(LongTimeFormat, "HMNSZ");
    int Hour = 0, Min = 0, Sec = 0, MSec = 0;
    enum { kUnset, kAM, kPM } Indicator = kUnset;
    const std::string AM = win::CharUpper(TimeAMString), PM = win::CharUpper(TimePMString);
    auto Assign = [&](int N) {
        if (Order.empty()) return;
        const char Role = Order[0];
        Order.erase(0, 1);
        if (Role == 'H')
            Hour = N;
        else if (Role == 'M' || Role == 'N')
            Min = N;
        else if (Role == 'S')
            Sec = N;
        else
            MSec = N;
    };
    std::string Input = win::CharUpper(Text);
    for (int Pass = 0; Pass < 4; ++Pass) {
        std::string Token;
        while (FetchToken(Input, Token) == TTokenKind::Letter) {
            if (Indicator != kUnset) continue;
            if (Token == AM || Token == "AM" || Token == "A")
                Indicator = kAM;
            else if (Token == PM || Token == "PM" || Token == "P")
                Indicator = kPM;
        }
        if (Token.empty() || Order.empty()) break;
        if (Token.size() == 3 || Token.size() == 4) {
            const std::size_t HourLen = Token.size() - 2;
            Assign(StrToInt(Token.substr(0, HourLen)));
            Assign(StrToInt(Token.substr(HourLen)));
        } else {
            Assign(StrToInt(Token));
        }
    }
    if (Hour < kHalfDay && Indicator == kPM) Hour += kHalfDay;
    if (Hour == kHalfDay && Indicator == kAM) Hour = 0;
    while (Hour >= kHoursPerDay)
        Hour -= kHoursPerDay;
    if (Min > kLastMinute) Min = 0;
    if (Sec > kLastMinute) Sec = 0;
    while (MSec > kLastMSec)
        MSec /= 10;
    TDateTime Result = 0;
    return TryEncodeTime(Hour, Min, Sec, MSec, Result) ? Result : 0;
}

TDateTime IncMonth(TDateTime Value, int Months) {
    int Y, M, D;
    DecodeDate(Value, Y, M, D);
    int Index = Y * kMonths + (M - 1) + Months;
    Y = Index / kMonths;
    M = Index % kMonths + 1;
    D = std::min(D, DaysInAMonth(Y, M));
    return EncodeDate(Y, M, D) + (Value - std::trunc(Value));
}

int IsoWeekNumber(TDateTime Value) {
    const TDateTime Day = std::trunc(Value);
    // Monday = 0 .. Sunday = 6; the Thursday of the same week decides the year.
    const int Weekday = (DayOfWeek(Day) + 5) % 7;
    const TDateTime Thursday = Day - Weekday + 3;
    int Y, M, D;
    DecodeDate(Thursday, Y, M, D);
    return static_cast<int>(Thursday - EncodeDate(Y, 1, 1)) / 7 + 1;
}
