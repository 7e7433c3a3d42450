# The one configuration header of the shipped names, paths, IDs and version
# (SettingsConfig.h.in), generated from the SETTINGS_ variables of the
# calling scope.

# SETTINGS_CARD_PCI_IDS as the program and the helper compare it, in out:
# "5a17:0c42,5a17:0c43" for "5A17:0C42;5a17:0c43".
function(settings_card_ids out ids)
    set(normalized "")
    foreach(id IN LISTS ids)
        string(TOLOWER "${id}" id)
        if(NOT id MATCHES "^[0-9a-f][0-9a-f][0-9a-f][0-9a-f]:[0-9a-f][0-9a-f][0-9a-f][0-9a-f]$")
            message(FATAL_ERROR "SETTINGS_CARD_PCI_IDS: \"${id}\" is not a PCI vendor:device pair such as 5a17:0c42")
        endif()
        list(APPEND normalized ${id})
    endforeach()
    string(REPLACE ";" "," normalized "${normalized}")
    set(${out} "${normalized}" PARENT_SCOPE)
endfunction()

# settings_config_header(INCLUDE_ROOT): writes INCLUDE_ROOT/config/SettingsConfig.h
# with the values of the calling scope; a copy of the helper or a test that
# needs other places or IDs sets them in its own scope first.
function(settings_config_header include_root)
    settings_card_ids(card_ids "${SETTINGS_CARD_PCI_IDS}")
    foreach(name VERSION APP_ID EXECUTABLE_NAME SUPPORT_PHONE PRINT_MODULE_FILE PRINT_MODULE_INSTALLED_FOLDER
                 BAUD_HELPER_NAME BAUD_HELPER_INSTALLED_PATH BAUD_HELPER_FROM_BINDIR UDEV_RULES_DIR
                 UDEV_RULES_FILE UDEV_RULES_HEADER BAUD_HELPER_LOCK_DIR BAUD_HELPER_LOCK_FILE CARD_PCI_IDS)
        if(name STREQUAL "CARD_PCI_IDS")
            set(value "${card_ids}")
        else()
            set(value "${SETTINGS_${name}}")
        endif()
        # Each value stands between the quotes of a C++ string literal.
        string(REPLACE "\\" "\\\\" value "${value}")
        string(REPLACE "\"" "\\\"" value "${value}")
        string(REPLACE "\n" "\\n" value "${value}")
        set(SETTINGS_CONFIG_${name} "${value}")
    endforeach()
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/SettingsConfig.h.in ${include_root}/config/SettingsConfig.h @ONLY)
endfunction()
