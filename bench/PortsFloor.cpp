// The floor for --ports: a plain libudev program that does the same visible
// work. It lists the tty devices, keeps those with a PCI parent and prints
// one tab-separated line per port (device file, slot, vendor:device, driver,
// UART type, baud base), or one line on standard error when there is none.
#include "config/SettingsConfig.h"

#include <libudev.h>

#include <cstdio>
#include <cstdlib>

int main() {
    udev* context = udev_new();
    udev_enumerate* enumerate = udev_enumerate_new(context);
    udev_enumerate_add_match_subsystem(enumerate, "tty");
    udev_enumerate_scan_devices(enumerate);
    int ports = 0;
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate)) {
        udev_device* tty = udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
        udev_device* pci = tty ? udev_device_get_parent_with_subsystem_devtype(tty, "pci", nullptr) : nullptr;
        if (pci) {
            const char* driver = udev_device_get_driver(pci);
            const char* clock = udev_device_get_sysattr_value(tty, "uartclk");
            std::printf("%s\t%s\t%s:%s\t%s\t%s\t%ld\n", udev_device_get_devnode(tty),
                        udev_device_get_sysname(pci), udev_device_get_sysattr_value(pci, "vendor"),
                        udev_device_get_sysattr_value(pci, "device"), driver ? driver : "-",
                        udev_device_get_sysattr_value(tty, "type"),
                        clock ? std::strtol(clock, nullptr, 10) / 16 : 0L);
            ++ports;
        }
        if (tty)
            udev_device_unref(tty);
    }
    udev_enumerate_unref(enumerate);
    udev_unref(context);
    if (ports == 0)
        std::fprintf(stderr, "%s: no serial port of a PCI card found\n", SettingsConfig::ExecutableName);
    return ports == 0 ? 4 : 0;
}
