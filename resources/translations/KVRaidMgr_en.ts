<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>AboutWindow</name>
    <message>
        <location filename="../../shell/about_window.cpp" line="+49"/>
        <source>OK button</source>
        <translation>OK button</translation>
    </message>
</context>
<context>
    <name>CKVRaidAPI</name>
    <message>
        <location filename="../../shell/shared_texts.cpp" line="+8"/>
        <source>Disk</source>
        <translation>Disk</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Controller</source>
        <translation>Controller</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Unreleased</source>
        <translation>Unreleased</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Configuration</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Copyright (C) 2010-2026</source>
        <translation>Copyright (C) 2010-2026</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>RAID and Disk Information</source>
        <translation>RAID and Disk Information</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Event Log Viewer</source>
        <translation>Event Log Viewer</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Basic RAID Configuration</source>
        <translation>Basic RAID Configuration</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SMART Information</source>
        <translation>SMART Information</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Email Notification and Event Settings</source>
        <translation>Email Notification and Event Settings</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Advanced RAID Configuration</source>
        <translation>Advanced RAID Configuration</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Firmware Information</source>
        <translation>Firmware Information</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>System Information</source>
        <translation>System Information</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No Controller</source>
        <translation>No Controller</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Configure RAID</source>
        <translation>Configure RAID</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Support Password</source>
        <translation>Support Password</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>New Volume</source>
        <translation>New Volume</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No RAID!</source>
        <translation>No RAID!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Spare</source>
        <translation>Spare</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>One button Backup Settings</source>
        <translation>One button Backup Settings</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bad</source>
        <translation>Bad</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Source</source>
        <translation>Source</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Target</source>
        <translation>Target</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All rights reserved.</source>
        <translation>All rights reserved.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>RAID Settings</source>
        <translation>RAID Settings</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Key Management</source>
        <translation>Key Management</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&amp;Apply</source>
        <translation>&amp;Apply</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OK button</source>
        <translation>OK button</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Apply the specified RAID configuration...</source>
        <translation>Apply the specified RAID configuration...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel the specified RAID configuration...</source>
        <translation>Cancel the specified RAID configuration...</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The previous RAID Configuration has not finished yet.
Please do it again when the previous RAID Configuration has finished.</source>
        <translation>The previous RAID Configuration has not finished yet.
Please do it again when the previous RAID Configuration has finished.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The deleted RAID(s) have the password.
You could NOT uncheck it and should enter the password.</source>
        <translation>The deleted RAID(s) have the password.
You could NOT uncheck it and should enter the password.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Please enter the following characters for the password.</source>
        <translation>Please enter the following characters for the password.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Please enter the password of the deleted RAID(s) before doing the RAID configuration.</source>
        <translation>Please enter the password of the deleted RAID(s) before doing the RAID configuration.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The password is wrong. Please enter the correct password for the deleted RAID(s).</source>
        <translation>The password is wrong. Please enter the correct password for the deleted RAID(s).</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The password is too long. Please enter at most 8 characters for the password.</source>
        <translation>The password is too long. Please enter at most 8 characters for the password.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>RAID 0</source>
        <translation>RAID 0</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>RAID 1</source>
        <translation>RAID 1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>LARGE</source>
        <translation>LARGE</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>RAID 3</source>
        <translation>RAID 3</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>CLONE</source>
        <translation>CLONE</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>RAID 5</source>
        <translation>RAID 5</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>RAID 10</source>
        <translation>RAID 10</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>DELETE ALL RAID</source>
        <translation>DELETE ALL RAID</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Broken</source>
        <translation>Broken</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Degraded</source>
        <translation>Degraded</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Rebuilding</source>
        <translation>Rebuilding</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Expansion</source>
        <translation>Expansion</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Backup</source>
        <translation>Backup</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>No.</source>
        <translation>No.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Raid Name</source>
        <translation>Raid Name</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Raid Level</source>
        <translation>Raid Level</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Capacity</source>
        <translation>Capacity</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Disk No.</source>
        <translation>Disk No.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Raw Read Error Rate</source>
        <translation>Raw Read Error Rate</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Spin up Time</source>
        <translation>Spin up Time</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Start/Stop Count</source>
        <translation>Start/Stop Count</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Reallocated sectors Count</source>
        <translation>Reallocated sectors Count</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Seek Error Rate</source>
        <translation>Seek Error Rate</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Power-On Hours</source>
        <translation>Power-On Hours</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Spin Retry Count</source>
        <translation>Spin Retry Count</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Device Power Cycle Count</source>
        <translation>Device Power Cycle Count</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Airflow Temperature</source>
        <translation>Airflow Temperature</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Temperature</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Hardware ECC recovered</source>
        <translation>Hardware ECC recovered</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Current Pending Sector Count</source>
        <translation>Current Pending Sector Count</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Uncorrectable Sector Count</source>
        <translation>Uncorrectable Sector Count</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>UltraDMA CRC Error Count</source>
        <translation>UltraDMA CRC Error Count</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Write Error Rate (Multi Zone Error Rate)</source>
        <translation>Write Error Rate (Multi Zone Error Rate)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Data Address Mark Errors</source>
        <translation>Data Address Mark Errors</translation>
    </message>
    <message>
        <location filename="../../controller/api_event_text.cpp" line="+14"/>
        <source>A member disk is plugged in.</source>
        <translation>A member disk is plugged in.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>A member disk is unplugged.</source>
        <translation>A member disk is unplugged.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The disk is plugged in.</source>
        <translation>The disk is plugged in.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The disk is unplugged.</source>
        <translation>The disk is unplugged.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source> is in NORMAL state.</source>
        <translation> is in NORMAL state.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source> is in DEGRADED state.</source>
        <translation> is in DEGRADED state.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source> is in BROKEN state.</source>
        <translation> is in BROKEN state.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source> is in REBUILDING state.</source>
        <translation> is in REBUILDING state.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source> is in Backup state.</source>
        <translation> is in Backup state.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source> has been rebuilt successfully.</source>
        <translation> has been rebuilt successfully.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source> is created.</source>
        <translation> is created.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source> is deleted.</source>
        <translation> is deleted.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The rebuilding process is suspended.</source>
        <translation>The rebuilding process is suspended.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The voltage is abnormal.</source>
        <translation>The voltage is abnormal.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The fan speed is abnormal.</source>
        <translation>The fan speed is abnormal.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The temperature is abnormal.</source>
        <translation>The temperature is abnormal.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>has added a spare disk.</source>
        <translation>has added a spare disk.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The spare disk is deleted.</source>
        <translation>The spare disk is deleted.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>This disk has the following error(s):</source>
        <translation>This disk has the following error(s):</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Access Disk Signature Error</source>
        <translation>Access Disk Signature Error</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Initialize RAID Info Sector Error</source>
        <translation>Initialize RAID Info Sector Error</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PIO Read Error</source>
        <translation>PIO Read Error</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PIO Write Error</source>
        <translation>PIO Write Error</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Read Disk Log Error</source>
        <translation>Read Disk Log Error</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Read Disk SMART Info Error</source>
        <translation>Read Disk SMART Info Error</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Disk Damage Error</source>
        <translation>Disk Damage Error</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bad Sector Error</source>
        <translation>Bad Sector Error</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Page 0 is NULL Member</source>
        <translation>Page 0 is NULL Member</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Page 1 is NULL Member</source>
        <translation>Page 1 is NULL Member</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Page 0 Damage Error</source>
        <translation>Page 0 Damage Error</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Page 1 Damage Error</source>
        <translation>Page 1 Damage Error</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Access Page 0 RAID Info Sector Error</source>
        <translation>Access Page 0 RAID Info Sector Error</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Access Page 1 RAID Info Sector Error</source>
        <translation>Access Page 1 RAID Info Sector Error</translation>
    </message>
</context>
<context>
    <name>KVRaidMgrDlg</name>
    <message>
        <location filename="../../shell/kvraid_mgr_dlg.cpp" line="+203"/>
        <source>Minimize window</source>
        <translation>Minimize window</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Close window</source>
        <translation>Close window</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Turn off the buzzer</source>
        <translation>Turn off the buzzer</translation>
    </message>
    <message>
        <location line="+121"/>
        <source>Basic mode</source>
        <translation>Basic mode</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Advanced mode</source>
        <translation>Advanced mode</translation>
    </message>
    <message>
        <location filename="../../shell/main_window_tray.cpp" line="+19"/>
        <source>&amp;About</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Open window</source>
        <translation>&amp;Open window</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Close window</source>
        <translation>&amp;Close window</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Quit</source>
        <translation>&amp;Quit</translation>
    </message>
</context>
<context>
    <name>ProgressMessage</name>
    <message>
        <location filename="../../shell/progress_message.cpp" line="+97"/>
        <source>Doing RAID Configuration need some time. Please wait...</source>
        <translation>Doing RAID Configuration need some time. Please wait...</translation>
    </message>
    <message>
        <location line="+116"/>
        <source>RAID Configuration fail! Please retry it.</source>
        <translation>RAID Configuration fail! Please retry it.</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>The host controller doesn&apos;t detect the device change. Please reboot the system to make the RAID configuration take effect.
Do you want to reboot the system now?</source>
        <translation>The host controller doesn&apos;t detect the device change. Please reboot the system to make the RAID configuration take effect.
Do you want to reboot the system now?</translation>
    </message>
</context>
<context>
    <name>SetupEngine</name>
    <message>
        <location filename="../../setup/removal_script.cpp" line="+56"/>
        <source>Fail to write %1!
%2</source>
        <translation>Fail to write %1!
%2</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Fail to start %1!</source>
        <translation>Fail to start %1!</translation>
    </message>
    <message>
        <location filename="../../setup/setup_engine.cpp" line="+46"/>
        <source>The folder %1 is a symbolic link; the setup leaves it alone.</source>
        <translation>The folder %1 is a symbolic link; the setup leaves it alone.</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Fail to create the folder %1!</source>
        <translation>Fail to create the folder %1!</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Fail to copy %1!</source>
        <translation>Fail to copy %1!</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Fail to write the Run registry key!</source>
        <translation>Fail to write the Run registry key!</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Fail to create the registry key %1!
%2</source>
        <translation>Fail to create the registry key %1!
%2</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Fail to write the UninstallString registry key!</source>
        <translation>Fail to write the UninstallString registry key!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fail to write the DisplayName registry key!</source>
        <translation>Fail to write the DisplayName registry key!</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Fail to write the DisplayIcon registry key!</source>
        <translation>Fail to write the DisplayIcon registry key!</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Fail to write the DisplayVersion registry key!</source>
        <translation>Fail to write the DisplayVersion registry key!</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Fail to remove the registry key %1!
%2</source>
        <translation>Fail to remove the registry key %1!
%2</translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+4"/>
        <source>Fail to remove the Run registry key!
%1</source>
        <translation>Fail to remove the Run registry key!
%1</translation>
    </message>
    <message>
        <location line="+68"/>
        <source>Fail to install the service!</source>
        <translation>Fail to install the service!</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Fail to remove the installed files!</source>
        <translation>Fail to remove the installed files!</translation>
    </message>
    <message>
        <location filename="../../setup/setup_info.cpp" line="+164"/>
        <source>The value &quot;%2&quot; of %1 in setup.ini cannot be used: it must not be empty or hold &quot;/&quot;, &quot;\&quot;, &quot;..&quot;, a quote or a control character.</source>
        <translation>The value &quot;%2&quot; of %1 in setup.ini cannot be used: it must not be empty or hold &quot;/&quot;, &quot;\&quot;, &quot;..&quot;, a quote or a control character.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The value &quot;%2&quot; of %1 in setup.ini cannot be used: it must not be empty or hold &quot;/&quot;, &quot;..&quot;, a quote or a control character.</source>
        <translation>The value &quot;%2&quot; of %1 in setup.ini cannot be used: it must not be empty or hold &quot;/&quot;, &quot;..&quot;, a quote or a control character.</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>The installation folder &quot;%1&quot; is not a full path.</source>
        <translation>The installation folder &quot;%1&quot; is not a full path.</translation>
    </message>
    <message>
        <location filename="../../setup/shortcuts.cpp" line="+100"/>
        <source>Uninstall %1</source>
        <translation>Uninstall %1</translation>
    </message>
</context>
</TS>
