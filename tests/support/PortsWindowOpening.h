#pragma once

class TMainForm;
class TPortsForm;

namespace PortsWindowOpening {

// Opens the Serial Ports window through form's File menu, as a user does,
// and waits until it shows; expects it to show, and is null where it does
// not open.
TPortsForm* FromTheFileMenu(TMainForm& form);

} // namespace PortsWindowOpening
