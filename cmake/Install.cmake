# What "cmake --install" puts where, and the Debian package made from it (scripts/package).
include(GNUInstallDirs)

install(TARGETS dovuvavarovod dovuvavarovod-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Data the program looks up beside its own bin folder (../share/dovuvavarovod), so a moved prefix
# still finds it. (The user manual: cmake/Manual.cmake.)
set(DVV_DATA_DIR ${CMAKE_INSTALL_DATADIR}/dovuvavarovod)
# The device profiles (DB/DevicesXMLProfiles), one per family the emulator offers.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/DB DESTINATION ${DVV_DATA_DIR})

install(FILES ${PROJECT_SOURCE_DIR}/data/dovuvavarovod.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${CMAKE_BINARY_DIR}/share/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# The three manual pages, written from the programs' option tables (dvv_docs in src/cli).
install(FILES ${CMAKE_BINARY_DIR}/share/man/dovuvavarovod.1 ${CMAKE_BINARY_DIR}/share/man/dovuvavarovod-cli.1
              ${CMAKE_BINARY_DIR}/share/man/dovuvavarovod-agent.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/share/completion/dovuvavarovod-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
# The Wireshark dissector of the captures the program saves (pcapng), in the folder Wireshark loads
# global Lua plug-ins from: lib/x86_64-linux-gnu/wireshark/plugins under /usr on Debian (the
# package; its build is configured with the prefix /usr, which gives the library folder its
# multiarch name), and lib/wireshark/plugins under ~/.local, the user's own plug-in folder.
install(FILES ${PROJECT_SOURCE_DIR}/data/wireshark/nerix.lua DESTINATION ${CMAKE_INSTALL_LIBDIR}/wireshark/plugins)

# The plant agent: its program, the explained example of its configuration, the configuration
# itself (/etc/dovuvavarovod-agent.yaml, a conffile of the package, when installed under /usr) and
# its systemd unit, whose paths follow the prefix.
install(TARGETS dovuvavarovod-agent RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/agent/dovuvavarovod-agent.yaml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/dovuvavarovod/examples)
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(DVV_AGENT_CONFIG_DIR /etc)
else()
    set(DVV_AGENT_CONFIG_DIR ${CMAKE_INSTALL_SYSCONFDIR})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/data/agent/dovuvavarovod-agent.yaml DESTINATION ${DVV_AGENT_CONFIG_DIR})
file(READ ${PROJECT_SOURCE_DIR}/data/agent/dovuvavarovod-agent.service DVV_AGENT_UNIT)
string(REPLACE "/usr/bin/dovuvavarovod-agent" "${CMAKE_INSTALL_FULL_BINDIR}/dovuvavarovod-agent" DVV_AGENT_UNIT
       "${DVV_AGENT_UNIT}")
string(REPLACE "/etc/dovuvavarovod-agent.yaml" "${CMAKE_INSTALL_FULL_SYSCONFDIR}/dovuvavarovod-agent.yaml"
       DVV_AGENT_UNIT "${DVV_AGENT_UNIT}")
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/share/systemd/dovuvavarovod-agent.service CONTENT "${DVV_AGENT_UNIT}")
install(FILES ${CMAKE_BINARY_DIR}/share/systemd/dovuvavarovod-agent.service DESTINATION lib/systemd/system)
# The package's maintainer scripts make the agent's system user; the configuration is a conffile,
# so an edited one survives an upgrade.
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/share/debian/conffiles CONTENT "/etc/dovuvavarovod-agent.yaml\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_BINARY_DIR}/share/debian/conffiles ${PROJECT_SOURCE_DIR}/data/agent/debian/postinst
    ${PROJECT_SOURCE_DIR}/data/agent/debian/prerm ${PROJECT_SOURCE_DIR}/data/agent/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dovuvavarovod)
set(CPACK_PACKAGE_VENDOR ZUVO)
set(CPACK_PACKAGE_CONTACT "ZUVO <support@zuvo.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "service tool for KVD I/O modules on RS-485 buses")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Finds KVD industrial I/O modules on an RS-485 bus (serial port or UDP gateway), reads and\n"
    "changes their settings, watches live values and emulates a bus of modules for testing.\n"
    "Includes the command-line tool dovuvavarovod-cli and the plant agent dovuvavarovod-agent,\n"
    "a service that watches every line of a plant and reports to MQTT, Prometheus and a database.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY dovuvavarovod)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: the window system plug-ins, the agent's
# database drivers, and the toolkit's translations (Yes/No, OK/Cancel) for the program's languages.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, passwd, libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, libqt6sql6-psql")
include(CPack)
