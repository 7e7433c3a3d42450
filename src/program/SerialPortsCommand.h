#pragma once

class TMainForm;

// The File menu's Serial Ports command: the window of the card's ports,
// checked against the main window's clock setting, with the loopback test
// of each port.
namespace SerialPortsCommand {

// Makes the File menu's Serial Ports command of form open the window.
void Install(TMainForm& form);

// Opens the window, or brings it to the front with its ports read again.
void ShowPorts(TMainForm& form);

} // namespace SerialPortsCommand
