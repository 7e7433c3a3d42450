#pragma once

#include "platform/TComponent.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <stdexcept>

// Raised for a form description that cannot be read; the message names the
// line and what is wrong there.
class EFormError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a form description (XML) into its root component: creates each object
// by class name in the order given, sets its parent and then its properties
// through the classes' own writers while the components are loading, binds
// events to the root's handlers, and resolves references to other objects
// once all are read.
//
//   <object class="TMainForm" name="MainForm">
//     <property name="Caption">Setup</property>
//     <event name="OnCreate" handler="FormCreate"/>
//     <object class="TBoardImage" name="BoardImage1">
//       <property name="First" ref="ProtocolHighlight1"/>
//       <property name="Picture" resource=":/template/board.jpg"/>
//     </object>
//   </object>
class TFormReader {
public:
    using HandlerLookup = std::function<TNotifyEvent(const QString& handlerName)>;

    static void Read(const QByteArray& description, TComponent& root, const HandlerLookup& handlers);
};
