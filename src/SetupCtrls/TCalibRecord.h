#pragma once

#include <QtGlobal>

class QListWidget;
class QWidget;
class TButton;

// One set of calibration controls of a host. Each reference points at the
// host's variable that holds the control, not at the control: the supporter
// reads the variable at every use, so a control created or replaced later is
// found, and a variable that holds nullptr (or a null reference) is skipped.
// The host keeps the variables alive while the record is registered.
struct TCalibRecord {
    // Receives the line of each channel at the channel's item index.
    QListWidget** ListControl = nullptr;
    // Reset to caption "Start" and the supporter's OnStartButtonClick when
    // calibration stops.
    TButton** CalibButton = nullptr;
    // Hidden at the start of every calibration pass.
    QWidget** HideControl = nullptr;
    // Free for the host; the supporter never reads it.
    qint32 Tag = 0;

    bool operator==(const TCalibRecord&) const = default;
};
