#pragma once

#include <QPoint>

class TMainMenu;

// What a highlight asks of the board it sits on: the menu its group's item
// goes into, and where the board stood before it centered itself, which the
// option panels' places on the main window were designed against.
class TBoardHost {
public:
    virtual TMainMenu* Menu() const = 0;
    virtual QPoint DesignPlace() const = 0;

protected:
    TBoardHost() = default;
    ~TBoardHost() = default;
    TBoardHost(const TBoardHost&) = default;
    TBoardHost& operator=(const TBoardHost&) = default;
};
