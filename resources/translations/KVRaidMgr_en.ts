<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>AboutWindow</name>
    <message>
        <source>OK button</source>
        <translation>OK button</translation>
    </message>
</context>
<context>
    <name>ButtonBackupPage</name>
    <message>
        <source>Program Path:</source>
        <translation>Program Path:</translation>
    </message>
    <message>
        <source>&amp;Browse</source>
        <translation>&amp;Browse</translation>
    </message>
    <message>
        <source>Program Arguments:</source>
        <translation>Program Arguments:</translation>
    </message>
    <message>
        <source>Apply the backup program settings...</source>
        <translation>Apply the backup program settings...</translation>
    </message>
    <message>
        <source>Cancel the backup program settings...</source>
        <translation>Cancel the backup program settings...</translation>
    </message>
    <message>
        <source>Select backup program file</source>
        <translation>Select backup program file</translation>
    </message>
    <message>
        <source>The backup program path is empty. Please fill the path.</source>
        <translation>The backup program path is empty. Please fill the path.</translation>
    </message>
    <message>
        <source>Apply the button backup settings successfully.</source>
        <translation>Apply the button backup settings successfully.</translation>
    </message>
    <message>
        <source>Fail to apply the button backup settings!</source>
        <translation>Fail to apply the button backup settings!</translation>
    </message>
</context>
<context>
    <name>CKVRaidAPI</name>
    <message>
        <source>Disk</source>
        <translation>Disk</translation>
    </message>
    <message>
        <source>Controller</source>
        <translation>Controller</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Unreleased</source>
        <translation>Unreleased</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Copyright (C) 2010-2026</source>
        <translation>Copyright (C) 2010-2026</translation>
    </message>
    <message>
        <source>RAID and Disk Information</source>
        <translation>RAID and Disk Information</translation>
    </message>
    <message>
        <source>Event Log Viewer</source>
        <translation>Event Log Viewer</translation>
    </message>
    <message>
        <source>Basic RAID Configuration</source>
        <translation>Basic RAID Configuration</translation>
    </message>
    <message>
        <source>SMART Information</source>
        <translation>SMART Information</translation>
    </message>
    <message>
        <source>Email Notification and Event Settings</source>
        <translation>Email Notification and Event Settings</translation>
    </message>
    <message>
        <source>Advanced RAID Configuration</source>
        <translation>Advanced RAID Configuration</translation>
    </message>
    <message>
        <source>Firmware Information</source>
        <translation>Firmware Information</translation>
    </message>
    <message>
        <source>System Information</source>
        <translation>System Information</translation>
    </message>
    <message>
        <source>No Controller</source>
        <translation>No Controller</translation>
    </message>
    <message>
        <source>Configure RAID</source>
        <translation>Configure RAID</translation>
    </message>
    <message>
        <source>Support Password</source>
        <translation>Support Password</translation>
    </message>
    <message>
        <source>New Volume</source>
        <translation>New Volume</translation>
    </message>
    <message>
        <source>No RAID!</source>
        <translation>No RAID!</translation>
    </message>
    <message>
        <source>Spare</source>
        <translation>Spare</translation>
    </message>
    <message>
        <source>One button Backup Settings</source>
        <translation>One button Backup Settings</translation>
    </message>
    <message>
        <source>Bad</source>
        <translation>Bad</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>Target</translation>
    </message>
    <message>
        <source>All rights reserved.</source>
        <translation>All rights reserved.</translation>
    </message>
    <message>
        <source>RAID Settings</source>
        <translation>RAID Settings</translation>
    </message>
    <message>
        <source>Key Management</source>
        <translation>Key Management</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Apply</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>OK button</source>
        <translation>OK button</translation>
    </message>
    <message>
        <source>Apply the specified RAID configuration...</source>
        <translation>Apply the specified RAID configuration...</translation>
    </message>
    <message>
        <source>Cancel the specified RAID configuration...</source>
        <translation>Cancel the specified RAID configuration...</translation>
    </message>
    <message>
        <source>The previous RAID Configuration has not finished yet.
Please do it again when the previous RAID Configuration has finished.</source>
        <translation>The previous RAID Configuration has not finished yet.
Please do it again when the previous RAID Configuration has finished.</translation>
    </message>
    <message>
        <source>The deleted RAID(s) have the password.
You could NOT uncheck it and should enter the password.</source>
        <translation>The deleted RAID(s) have the password.
You could NOT uncheck it and should enter the password.</translation>
    </message>
    <message>
        <source>Please enter the following characters for the password.</source>
        <translation>Please enter the following characters for the password.</translation>
    </message>
    <message>
        <source>Please enter the password of the deleted RAID(s) before doing the RAID configuration.</source>
        <translation>Please enter the password of the deleted RAID(s) before doing the RAID configuration.</translation>
    </message>
    <message>
        <source>The password is wrong. Please enter the correct password for the deleted RAID(s).</source>
        <translation>The password is wrong. Please enter the correct password for the deleted RAID(s).</translation>
    </message>
    <message>
        <source>The password is too long. Please enter at most 8 characters for the password.</source>
        <translation>The password is too long. Please enter at most 8 characters for the password.</translation>
    </message>
    <message>
        <source>RAID 0</source>
        <translation>RAID 0</translation>
    </message>
    <message>
        <source>RAID 1</source>
        <translation>RAID 1</translation>
    </message>
    <message>
        <source>LARGE</source>
        <translation>LARGE</translation>
    </message>
    <message>
        <source>RAID 3</source>
        <translation>RAID 3</translation>
    </message>
    <message>
        <source>CLONE</source>
        <translation>CLONE</translation>
    </message>
    <message>
        <source>RAID 5</source>
        <translation>RAID 5</translation>
    </message>
    <message>
        <source>RAID 10</source>
        <translation>RAID 10</translation>
    </message>
    <message>
        <source>DELETE ALL RAID</source>
        <translation>DELETE ALL RAID</translation>
    </message>
    <message>
        <source>Broken</source>
        <translation>Broken</translation>
    </message>
    <message>
        <source>Degraded</source>
        <translation>Degraded</translation>
    </message>
    <message>
        <source>Rebuilding</source>
        <translation>Rebuilding</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Expansion</source>
        <translation>Expansion</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Backup</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Raid Name</source>
        <translation>Raid Name</translation>
    </message>
    <message>
        <source>Raid Level</source>
        <translation>Raid Level</translation>
    </message>
    <message>
        <source>Capacity</source>
        <translation>Capacity</translation>
    </message>
    <message>
        <source>Disk No.</source>
        <translation>Disk No.</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Raw Read Error Rate</source>
        <translation>Raw Read Error Rate</translation>
    </message>
    <message>
        <source>Spin up Time</source>
        <translation>Spin up Time</translation>
    </message>
    <message>
        <source>Start/Stop Count</source>
        <translation>Start/Stop Count</translation>
    </message>
    <message>
        <source>Reallocated sectors Count</source>
        <translation>Reallocated sectors Count</translation>
    </message>
    <message>
        <source>Seek Error Rate</source>
        <translation>Seek Error Rate</translation>
    </message>
    <message>
        <source>Power-On Hours</source>
        <translation>Power-On Hours</translation>
    </message>
    <message>
        <source>Spin Retry Count</source>
        <translation>Spin Retry Count</translation>
    </message>
    <message>
        <source>Device Power Cycle Count</source>
        <translation>Device Power Cycle Count</translation>
    </message>
    <message>
        <source>Airflow Temperature</source>
        <translation>Airflow Temperature</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>Hardware ECC recovered</source>
        <translation>Hardware ECC recovered</translation>
    </message>
    <message>
        <source>Current Pending Sector Count</source>
        <translation>Current Pending Sector Count</translation>
    </message>
    <message>
        <source>Uncorrectable Sector Count</source>
        <translation>Uncorrectable Sector Count</translation>
    </message>
    <message>
        <source>UltraDMA CRC Error Count</source>
        <translation>UltraDMA CRC Error Count</translation>
    </message>
    <message>
        <source>Write Error Rate (Multi Zone Error Rate)</source>
        <translation>Write Error Rate (Multi Zone Error Rate)</translation>
    </message>
    <message>
        <source>Data Address Mark Errors</source>
        <translation>Data Address Mark Errors</translation>
    </message>
    <message>
        <source>A member disk is plugged in.</source>
        <translation>A member disk is plugged in.</translation>
    </message>
    <message>
        <source>A member disk is unplugged.</source>
        <translation>A member disk is unplugged.</translation>
    </message>
    <message>
        <source>The disk is plugged in.</source>
        <translation>The disk is plugged in.</translation>
    </message>
    <message>
        <source>The disk is unplugged.</source>
        <translation>The disk is unplugged.</translation>
    </message>
    <message>
        <source> is in NORMAL state.</source>
        <translation> is in NORMAL state.</translation>
    </message>
    <message>
        <source> is in DEGRADED state.</source>
        <translation> is in DEGRADED state.</translation>
    </message>
    <message>
        <source> is in BROKEN state.</source>
        <translation> is in BROKEN state.</translation>
    </message>
    <message>
        <source> is in REBUILDING state.</source>
        <translation> is in REBUILDING state.</translation>
    </message>
    <message>
        <source> is in Backup state.</source>
        <translation> is in Backup state.</translation>
    </message>
    <message>
        <source> has been rebuilt successfully.</source>
        <translation> has been rebuilt successfully.</translation>
    </message>
    <message>
        <source> is created.</source>
        <translation> is created.</translation>
    </message>
    <message>
        <source> is deleted.</source>
        <translation> is deleted.</translation>
    </message>
    <message>
        <source>The rebuilding process is suspended.</source>
        <translation>The rebuilding process is suspended.</translation>
    </message>
    <message>
        <source>The voltage is abnormal.</source>
        <translation>The voltage is abnormal.</translation>
    </message>
    <message>
        <source>The fan speed is abnormal.</source>
        <translation>The fan speed is abnormal.</translation>
    </message>
    <message>
        <source>The temperature is abnormal.</source>
        <translation>The temperature is abnormal.</translation>
    </message>
    <message>
        <source>has added a spare disk.</source>
        <translation>has added a spare disk.</translation>
    </message>
    <message>
        <source>The spare disk is deleted.</source>
        <translation>The spare disk is deleted.</translation>
    </message>
    <message>
        <source>This disk has the following error(s):</source>
        <translation>This disk has the following error(s):</translation>
    </message>
    <message>
        <source>Access Disk Signature Error</source>
        <translation>Access Disk Signature Error</translation>
    </message>
    <message>
        <source>Initialize RAID Info Sector Error</source>
        <translation>Initialize RAID Info Sector Error</translation>
    </message>
    <message>
        <source>PIO Read Error</source>
        <translation>PIO Read Error</translation>
    </message>
    <message>
        <source>PIO Write Error</source>
        <translation>PIO Write Error</translation>
    </message>
    <message>
        <source>Read Disk Log Error</source>
        <translation>Read Disk Log Error</translation>
    </message>
    <message>
        <source>Read Disk SMART Info Error</source>
        <translation>Read Disk SMART Info Error</translation>
    </message>
    <message>
        <source>Disk Damage Error</source>
        <translation>Disk Damage Error</translation>
    </message>
    <message>
        <source>Bad Sector Error</source>
        <translation>Bad Sector Error</translation>
    </message>
    <message>
        <source>Page 0 is NULL Member</source>
        <translation>Page 0 is NULL Member</translation>
    </message>
    <message>
        <source>Page 1 is NULL Member</source>
        <translation>Page 1 is NULL Member</translation>
    </message>
    <message>
        <source>Page 0 Damage Error</source>
        <translation>Page 0 Damage Error</translation>
    </message>
    <message>
        <source>Page 1 Damage Error</source>
        <translation>Page 1 Damage Error</translation>
    </message>
    <message>
        <source>Access Page 0 RAID Info Sector Error</source>
        <translation>Access Page 0 RAID Info Sector Error</translation>
    </message>
    <message>
        <source>Access Page 1 RAID Info Sector Error</source>
        <translation>Access Page 1 RAID Info Sector Error</translation>
    </message>
    <message>
        <source>Plug in a new RAID controller.</source>
        <translation>Plug in a new RAID controller.</translation>
    </message>
    <message>
        <source>Unplug the existing RAID controller.</source>
        <translation>Unplug the existing RAID controller.</translation>
    </message>
</context>
<context>
    <name>ConfigurationAdvPage</name>
    <message>
        <source>Create RAID</source>
        <translation>Create RAID</translation>
    </message>
    <message>
        <source>Delete RAID</source>
        <translation>Delete RAID</translation>
    </message>
    <message>
        <source>Add Spare</source>
        <translation>Add Spare</translation>
    </message>
    <message>
        <source>Delete Spare</source>
        <translation>Delete Spare</translation>
    </message>
    <message>
        <source>You could NOT delete these RAIDs together since they have different passwords.
Please delete them one by one.</source>
        <translation>You could NOT delete these RAIDs together since they have different passwords.
Please delete them one by one.</translation>
    </message>
    <message>
        <source>No RAID is selected for removal.</source>
        <translation>No RAID is selected for removal.</translation>
    </message>
    <message>
        <source>Deleting RAID will result in the specified volumes being deleted and the data will be lost.
Do you want to continue it?</source>
        <translation>Deleting RAID will result in the specified volumes being deleted and the data will be lost.
Do you want to continue it?</translation>
    </message>
    <message>
        <source>Too many disks are selected for building RAID 1. Please exactly select 2 disks for building RAID 1.</source>
        <translation>Too many disks are selected for building RAID 1. Please exactly select 2 disks for building RAID 1.</translation>
    </message>
    <message>
        <source>Please choose at least 4 disks for RAID 10 and the number of the disks should be a multiple of two.</source>
        <translation>Please choose at least 4 disks for RAID 10 and the number of the disks should be a multiple of two.</translation>
    </message>
    <message>
        <source>Please enter the password for this newly created RAID before doing the RAID configuration.</source>
        <translation>Please enter the password for this newly created RAID before doing the RAID configuration.</translation>
    </message>
    <message>
        <source>Specifying a RAID configuration will result in the volumes on the specified disks being deleted and the data will be lost.
Do you want to continue it?</source>
        <translation>Specifying a RAID configuration will result in the volumes on the specified disks being deleted and the data will be lost.
Do you want to continue it?</translation>
    </message>
    <message>
        <source>This configuration will add the selected spare disk(s) to the specified RAID. The spare disk(s) just act as the backup disk and will be used to rebuild the data when a member disk of the RAID is damaged or unplugged.
Do you want to do the configuration?</source>
        <translation>This configuration will add the selected spare disk(s) to the specified RAID. The spare disk(s) just act as the backup disk and will be used to rebuild the data when a member disk of the RAID is damaged or unplugged.
Do you want to do the configuration?</translation>
    </message>
    <message>
        <source>This configuration will delete the specified spare disk(s) from the RAID. It will result in the volumes on the specified disks being deleted and the data will be lost.
Do you want to continue it?</source>
        <translation>This configuration will delete the specified spare disk(s) from the RAID. It will result in the volumes on the specified disks being deleted and the data will be lost.
Do you want to continue it?</translation>
    </message>
    <message>
        <source>Select a RAID type:</source>
        <translation>Select a RAID type:</translation>
    </message>
    <message>
        <source>Select a RAID to add spare disk(s):</source>
        <translation>Select a RAID to add spare disk(s):</translation>
    </message>
    <message>
        <source>Select a RAID to delete spare disk(s):</source>
        <translation>Select a RAID to delete spare disk(s):</translation>
    </message>
    <message>
        <source>No RAID!</source>
        <translation>No RAID!</translation>
    </message>
    <message>
        <source>No available disks for creating RAID!</source>
        <translation>No available disks for creating RAID!</translation>
    </message>
    <message>
        <source>No suitable RAID type could be selected!</source>
        <translation>No suitable RAID type could be selected!</translation>
    </message>
    <message>
        <source>No available free disks for adding spare disk!</source>
        <translation>No available free disks for adding spare disk!</translation>
    </message>
    <message>
        <source>No suitable RAID to add spare!</source>
        <translation>No suitable RAID to add spare!</translation>
    </message>
    <message>
        <source>No RAID has spare disk!</source>
        <translation>No RAID has spare disk!</translation>
    </message>
    <message>
        <source>No disk has enough capacity!</source>
        <translation>No disk has enough capacity!</translation>
    </message>
</context>
<context>
    <name>ConfigurationPage</name>
    <message>
        <source>Please enter the password for this newly created RAID before doing the RAID configuration.</source>
        <translation>Please enter the password for this newly created RAID before doing the RAID configuration.</translation>
    </message>
    <message>
        <source>Specifying a basic RAID configuration will result in all previous volumes being deleted and the data will be lost.
Do you want to continue it?</source>
        <translation>Specifying a basic RAID configuration will result in all previous volumes being deleted and the data will be lost.
Do you want to continue it?</translation>
    </message>
    <message>
        <source>Selecting &lt;DELETE ALL RAID(s)&gt; will result in all previous volumes being deleted and the data will be lost.
Do you want to continue it?</source>
        <translation>Selecting &lt;DELETE ALL RAID(s)&gt; will result in all previous volumes being deleted and the data will be lost.
Do you want to continue it?</translation>
    </message>
    <message>
        <source>Detect no RAID!</source>
        <translation>Detect no RAID!</translation>
    </message>
</context>
<context>
    <name>EmailPage</name>
    <message>
        <source>SMTP Server Name:</source>
        <translation>SMTP Server Name:</translation>
    </message>
    <message>
        <source>Please enter your mail server name, such as &apos;smtp.example.com&apos;.</source>
        <translation>Please enter your mail server name, such as &apos;smtp.example.com&apos;.</translation>
    </message>
    <message>
        <source>SMTP Server Port:</source>
        <translation>SMTP Server Port:</translation>
    </message>
    <message>
        <source>Please enter your mail server port number, normally it is &apos;25&apos;.</source>
        <translation>Please enter your mail server port number, normally it is &apos;25&apos;.</translation>
    </message>
    <message>
        <source>Sender E-mail:</source>
        <translation>Sender E-mail:</translation>
    </message>
    <message>
        <source>Please enter the sender&apos;s e-mail address, such as &apos;someone@example.com&apos;.</source>
        <translation>Please enter the sender&apos;s e-mail address, such as &apos;someone@example.com&apos;.</translation>
    </message>
    <message>
        <source>Sender Username:</source>
        <translation>Sender Username:</translation>
    </message>
    <message>
        <source>Please enter the sender&apos;s username, such as &apos;tester&apos;.</source>
        <translation>Please enter the sender&apos;s username, such as &apos;tester&apos;.</translation>
    </message>
    <message>
        <source>Sender Password:</source>
        <translation>Sender Password:</translation>
    </message>
    <message>
        <source>Please enter the sender&apos;s password. The password will be authenticated by the specified mail server when sending mail.</source>
        <translation>Please enter the sender&apos;s password. The password will be authenticated by the specified mail server when sending mail.</translation>
    </message>
    <message>
        <source>Recipient E-mail(s):</source>
        <translation>Recipient E-mail(s):</translation>
    </message>
    <message>
        <source>Please enter the recipients&apos; e-mail addresses. Multiple recipients&apos; e-mail addresses are separated by &apos;;&apos;.</source>
        <translation>Please enter the recipients&apos; e-mail addresses. Multiple recipients&apos; e-mail addresses are separated by &apos;;&apos;.</translation>
    </message>
    <message>
        <source>RAID in broken mode</source>
        <translation>RAID in broken mode</translation>
    </message>
    <message>
        <source>Rebuilding process fails</source>
        <translation>Rebuilding process fails</translation>
    </message>
    <message>
        <source>Data Read/write fails</source>
        <translation>Data Read/write fails</translation>
    </message>
    <message>
        <source>RAID in degrade mode</source>
        <translation>RAID in degrade mode</translation>
    </message>
    <message>
        <source>The temperature is abnormal</source>
        <translation>The temperature is abnormal</translation>
    </message>
    <message>
        <source>The voltage is abnormal</source>
        <translation>The voltage is abnormal</translation>
    </message>
    <message>
        <source>The fan speed is abnormal</source>
        <translation>The fan speed is abnormal</translation>
    </message>
    <message>
        <source>Disk unplugged</source>
        <translation>Disk unplugged</translation>
    </message>
    <message>
        <source>A RAID is deleted</source>
        <translation>A RAID is deleted</translation>
    </message>
    <message>
        <source>Disk Inserted</source>
        <translation>Disk Inserted</translation>
    </message>
    <message>
        <source>Rebuilding process finishes</source>
        <translation>Rebuilding process finishes</translation>
    </message>
    <message>
        <source>A new RAID is created</source>
        <translation>A new RAID is created</translation>
    </message>
    <message>
        <source>A spare disk is added</source>
        <translation>A spare disk is added</translation>
    </message>
    <message>
        <source>A spare disk is deleted</source>
        <translation>A spare disk is deleted</translation>
    </message>
    <message>
        <source>Select event(s) for notification:</source>
        <translation>Select event(s) for notification:</translation>
    </message>
    <message>
        <source>Select all events</source>
        <translation>Select all events</translation>
    </message>
    <message>
        <source>Clear all events</source>
        <translation>Clear all events</translation>
    </message>
    <message>
        <source>Send Mail &amp;Test</source>
        <translation>Send Mail &amp;Test</translation>
    </message>
    <message>
        <source>Send a mail to the specified recipient(s) for testing...</source>
        <translation>Send a mail to the specified recipient(s) for testing...</translation>
    </message>
    <message>
        <source>&amp;Load From Profile</source>
        <translation>&amp;Load From Profile</translation>
    </message>
    <message>
        <source>Load the mail settings from a profile...</source>
        <translation>Load the mail settings from a profile...</translation>
    </message>
    <message>
        <source>&amp;Save To Profile</source>
        <translation>&amp;Save To Profile</translation>
    </message>
    <message>
        <source>Save the mail settings to a profile...</source>
        <translation>Save the mail settings to a profile...</translation>
    </message>
    <message>
        <source>Apply the specified e-mail notification settings and event settings...</source>
        <translation>Apply the specified e-mail notification settings and event settings...</translation>
    </message>
    <message>
        <source>Cancel the specified e-mail notification settings and event settings...</source>
        <translation>Cancel the specified e-mail notification settings and event settings...</translation>
    </message>
    <message>
        <source>Fail to write the profile!</source>
        <translation>Fail to write the profile!</translation>
    </message>
    <message>
        <source>Fail to open the profile!</source>
        <translation>Fail to open the profile!</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>The SMTP server name is empty. Please enter the SMTP server name.</source>
        <translation>The SMTP server name is empty. Please enter the SMTP server name.</translation>
    </message>
    <message>
        <source>The SMTP server port number is empty. Please enter the SMTP port number.</source>
        <translation>The SMTP server port number is empty. Please enter the SMTP port number.</translation>
    </message>
    <message>
        <source>The sender is empty. Please enter the sender.</source>
        <translation>The sender is empty. Please enter the sender.</translation>
    </message>
    <message>
        <source>The recipient is empty. Please enter the recipient(s).</source>
        <translation>The recipient is empty. Please enter the recipient(s).</translation>
    </message>
    <message>
        <source>Apply the email notification and event settings successfully.</source>
        <translation>Apply the email notification and event settings successfully.</translation>
    </message>
    <message>
        <source>Load the mail settings from the profile</source>
        <translation>Load the mail settings from the profile</translation>
    </message>
    <message>
        <source>Save the mail settings to the profile</source>
        <translation>Save the mail settings to the profile</translation>
    </message>
    <message>
        <source>It has sent a test mail to the specified recipient(s) already.</source>
        <translation>It has sent a test mail to the specified recipient(s) already.</translation>
    </message>
</context>
<context>
    <name>EventLogPage</name>
    <message>
        <source>No.</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Issued Module</source>
        <translation>Issued Module</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>&amp;Save To File</source>
        <translation>&amp;Save To File</translation>
    </message>
    <message>
        <source>Save the event logs to a file...</source>
        <translation>Save the event logs to a file...</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>&amp;Clear</translation>
    </message>
    <message>
        <source>Clear all the event logs...</source>
        <translation>Clear all the event logs...</translation>
    </message>
    <message>
        <source>No event logs!</source>
        <translation>No event logs!</translation>
    </message>
    <message>
        <source>Save the event logs to a file</source>
        <translation>Save the event logs to a file</translation>
    </message>
    <message>
        <source>Log file</source>
        <translation>Log file</translation>
    </message>
    <message>
        <source>Fail to save the event logs!</source>
        <translation>Fail to save the event logs!</translation>
    </message>
    <message>
        <source>Pressing &lt;Clear&gt; button will result in all previous event logs being deleted permanently.
Do you want to continue it?</source>
        <translation>Pressing &lt;Clear&gt; button will result in all previous event logs being deleted permanently.
Do you want to continue it?</translation>
    </message>
    <message>
        <source>The event log file could not be deleted (%1).
Its events will be shown again at the next start.</source>
        <translation>The event log file could not be deleted (%1).
Its events will be shown again at the next start.</translation>
    </message>
</context>
<context>
    <name>FirmwarePage</name>
    <message>
        <source>Update the firmware successfully! Please shutdown the system and then restart it to take effect!</source>
        <translation>Update the firmware successfully! Please shutdown the system and then restart it to take effect!</translation>
    </message>
    <message>
        <source>Fail to read the firmware file!</source>
        <translation>Fail to read the firmware file!</translation>
    </message>
    <message>
        <source>Fail to open the firmware file!</source>
        <translation>Fail to open the firmware file!</translation>
    </message>
    <message>
        <source>Incorrect vendor id! Fail to update the firmware!</source>
        <translation>Incorrect vendor id! Fail to update the firmware!</translation>
    </message>
    <message>
        <source>Incorrect chip id! Fail to update the firmware!</source>
        <translation>Incorrect chip id! Fail to update the firmware!</translation>
    </message>
    <message>
        <source>Incorrect header id! Fail to update the firmware!</source>
        <translation>Incorrect header id! Fail to update the firmware!</translation>
    </message>
    <message>
        <source>Incorrect product id! Fail to update the firmware!</source>
        <translation>Incorrect product id! Fail to update the firmware!</translation>
    </message>
    <message>
        <source>Incorrect chip version! Fail to update the firmware!</source>
        <translation>Incorrect chip version! Fail to update the firmware!</translation>
    </message>
    <message>
        <source>Incorrect binary format! Fail to update the firmware!</source>
        <translation>Incorrect binary format! Fail to update the firmware!</translation>
    </message>
    <message>
        <source>Incorrect product name! Fail to update the firmware!</source>
        <translation>Incorrect product name! Fail to update the firmware!</translation>
    </message>
    <message>
        <source>Incorrect manufacturer name! Fail to update the firmware!</source>
        <translation>Incorrect manufacturer name! Fail to update the firmware!</translation>
    </message>
    <message>
        <source>Incorrect file checksum! Fail to update the firmware!</source>
        <translation>Incorrect file checksum! Fail to update the firmware!</translation>
    </message>
    <message>
        <source>Incorrect interface! Fail to update the firmware!</source>
        <translation>Incorrect interface! Fail to update the firmware!</translation>
    </message>
    <message>
        <source>Incorrect commands! Fail to update the firmware!</source>
        <translation>Incorrect commands! Fail to update the firmware!</translation>
    </message>
    <message>
        <source>Fail to erase the flash!</source>
        <translation>Fail to erase the flash!</translation>
    </message>
    <message>
        <source>Fail to read the flash!</source>
        <translation>Fail to read the flash!</translation>
    </message>
    <message>
        <source>Fail to write the flash!</source>
        <translation>Fail to write the flash!</translation>
    </message>
    <message>
        <source>Incorrect RAID IC type! Fail to update the flash!</source>
        <translation>Incorrect RAID IC type! Fail to update the flash!</translation>
    </message>
    <message>
        <source>Fail to verify the flash!</source>
        <translation>Fail to verify the flash!</translation>
    </message>
    <message>
        <source>Unknown error! Fail to update the firmware!</source>
        <translation>Unknown error! Fail to update the firmware!</translation>
    </message>
    <message>
        <source>Please update the firmware again!</source>
        <translation>Please update the firmware again!</translation>
    </message>
    <message>
        <source>Please don&apos;t restart the system unless you update the firmware successfully!</source>
        <translation>Please don&apos;t restart the system unless you update the firmware successfully!</translation>
    </message>
    <message>
        <source>Select Firmware:</source>
        <translation>Select Firmware:</translation>
    </message>
    <message>
        <source>&amp;Browse</source>
        <translation>&amp;Browse</translation>
    </message>
    <message>
        <source>&amp;Update</source>
        <translation>&amp;Update</translation>
    </message>
    <message>
        <source>No Firmware Information</source>
        <translation>No Firmware Information</translation>
    </message>
    <message>
        <source>Product Name</source>
        <translation>Product Name</translation>
    </message>
    <message>
        <source>Firmware Version</source>
        <translation>Firmware Version</translation>
    </message>
    <message>
        <source>Manufacturer</source>
        <translation>Manufacturer</translation>
    </message>
    <message>
        <source>Flash Number</source>
        <translation>Flash Number</translation>
    </message>
    <message>
        <source>Select firmware file</source>
        <translation>Select firmware file</translation>
    </message>
    <message>
        <source>binary file</source>
        <translation>binary file</translation>
    </message>
    <message>
        <source>Firmware Update</source>
        <translation>Firmware Update</translation>
    </message>
    <message>
        <source>The product name in the specified firmware binary file is mismatched with the controller firmware.
Do you want to continue it?</source>
        <translation>The product name in the specified firmware binary file is mismatched with the controller firmware.
Do you want to continue it?</translation>
    </message>
    <message>
        <source>The previous firmware update has not finished yet.
Please do it again when the previous firmware update has finished.</source>
        <translation>The previous firmware update has not finished yet.
Please do it again when the previous firmware update has finished.</translation>
    </message>
    <message>
        <source>No firmware file is selected. Please select a firmware file for update.</source>
        <translation>No firmware file is selected. Please select a firmware file for update.</translation>
    </message>
</context>
<context>
    <name>KVRaidMgrDlg</name>
    <message>
        <source>Minimize window</source>
        <translation>Minimize window</translation>
    </message>
    <message>
        <source>Close window</source>
        <translation>Close window</translation>
    </message>
    <message>
        <source>Turn off the buzzer</source>
        <translation>Turn off the buzzer</translation>
    </message>
    <message>
        <source>Basic mode</source>
        <translation>Basic mode</translation>
    </message>
    <message>
        <source>Advanced mode</source>
        <translation>Advanced mode</translation>
    </message>
    <message>
        <source>&amp;Open window</source>
        <translation>&amp;Open window</translation>
    </message>
    <message>
        <source>&amp;Close window</source>
        <translation>&amp;Close window</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>About %1 ...</source>
        <comment>tool tip; %1 is the product name</comment>
        <translation>About %1 ...</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>rebuild strip: RAID state, then RAID level</comment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>Controller%1, P%2</source>
        <comment>rebuild strip: controller number, then RAID number</comment>
        <translation>Controller%1, P%2</translation>
    </message>
    <message>
        <source>Disk%1 (%2%)</source>
        <comment>rebuild strip: disk number, then percentage</comment>
        <translation>Disk%1 (%2%)</translation>
    </message>
    <message>
        <source>&amp;About %1</source>
        <comment>tray menu; %1 is the product name</comment>
        <translation>&amp;About %1</translation>
    </message>
</context>
<context>
    <name>ProgressMessage</name>
    <message>
        <source>Doing RAID Configuration need some time. Please wait...</source>
        <translation>Doing RAID Configuration need some time. Please wait...</translation>
    </message>
    <message>
        <source>RAID Configuration fail! Please retry it.</source>
        <translation>RAID Configuration fail! Please retry it.</translation>
    </message>
    <message>
        <source>The host controller doesn&apos;t detect the device change. Please reboot the system to make the RAID configuration take effect.
Do you want to reboot the system now?</source>
        <translation>The host controller doesn&apos;t detect the device change. Please reboot the system to make the RAID configuration take effect.
Do you want to reboot the system now?</translation>
    </message>
</context>
<context>
    <name>RaidDiskAdvPage</name>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Attribute Name</source>
        <translation>Attribute Name</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>Threshold</translation>
    </message>
    <message>
        <source>Worst</source>
        <translation>Worst</translation>
    </message>
    <message>
        <source>No SMART info for the controller</source>
        <translation>No SMART info for the controller</translation>
    </message>
    <message>
        <source>No SMART info for this RAID</source>
        <translation>No SMART info for this RAID</translation>
    </message>
    <message>
        <source>No SMART info for this disk</source>
        <translation>No SMART info for this disk</translation>
    </message>
</context>
<context>
    <name>RaidDiskPage</name>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Press this button to identify the disk.</source>
        <translation>Press this button to identify the disk.</translation>
    </message>
    <message>
        <source>Model Name</source>
        <translation>Model Name</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>Serial Number</translation>
    </message>
    <message>
        <source>Firmware Version</source>
        <translation>Firmware Version</translation>
    </message>
    <message>
        <source>Capacity</source>
        <translation>Capacity</translation>
    </message>
    <message>
        <source>Unreleased Capacity</source>
        <translation>Unreleased Capacity</translation>
    </message>
    <message>
        <source>RAID Level</source>
        <translation>RAID Level</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Plugged Member(s)</source>
        <translation>Plugged Member(s)</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>Please press this item to browse the advanced information.</source>
        <translation>Please press this item to browse the advanced information.</translation>
    </message>
    <message>
        <source>Controller Information</source>
        <translation>Controller Information</translation>
    </message>
    <message>
        <source>Press this button to identify the controller.</source>
        <translation>Press this button to identify the controller.</translation>
    </message>
    <message>
        <source>RAID Information</source>
        <translation>RAID Information</translation>
    </message>
    <message>
        <source>Press this button to identify the RAID disk(s).</source>
        <translation>Press this button to identify the RAID disk(s).</translation>
    </message>
    <message>
        <source>Disk Information</source>
        <translation>Disk Information</translation>
    </message>
    <message>
        <source>No disks or RAID could be identified!</source>
        <translation>No disks or RAID could be identified!</translation>
    </message>
    <message>
        <source>No disks or RAID!</source>
        <translation>No disks or RAID!</translation>
    </message>
</context>
<context>
    <name>RaidMiscSettingPage</name>
    <message>
        <source>RAID Stand-by Timer Settings</source>
        <translation>RAID Stand-by Timer Settings</translation>
    </message>
    <message>
        <source>Please enter a value between 0 and 10922 (minutes):</source>
        <translation>Please enter a value between 0 and 10922 (minutes):</translation>
    </message>
    <message>
        <source> minute(s)</source>
        <translation> minute(s)</translation>
    </message>
    <message>
        <source>After idling for the specified minutes, the RAID disks will enter into the stand-by mode.</source>
        <translation>After idling for the specified minutes, the RAID disks will enter into the stand-by mode.</translation>
    </message>
    <message>
        <source>RAID Rebuild Priority Settings</source>
        <translation>RAID Rebuild Priority Settings</translation>
    </message>
    <message>
        <source>Please select a value from the slider:</source>
        <translation>Please select a value from the slider:</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>High</source>
        <translation>High</translation>
    </message>
    <message>
        <source>The higher the RAID rebuild priority, the more quickly the rebuild process finishes.</source>
        <translation>The higher the RAID rebuild priority, the more quickly the rebuild process finishes.</translation>
    </message>
    <message>
        <source>Apply the specified RAID settings...</source>
        <translation>Apply the specified RAID settings...</translation>
    </message>
    <message>
        <source>Cancel the specified RAID settings...</source>
        <translation>Cancel the specified RAID settings...</translation>
    </message>
    <message>
        <source>No RAID is selected!</source>
        <translation>No RAID is selected!</translation>
    </message>
    <message>
        <source>The previous Raid settings process has not finished yet.
Please do it again when the previous Raid settings process has finished.</source>
        <translation>The previous Raid settings process has not finished yet.
Please do it again when the previous Raid settings process has finished.</translation>
    </message>
    <message>
        <source>No update! Nothing is done!</source>
        <translation>No update! Nothing is done!</translation>
    </message>
    <message>
        <source>Apply the RAID standby timer settings successfully.</source>
        <translation>Apply the RAID standby timer settings successfully.</translation>
    </message>
    <message>
        <source>Fail to apply the RAID standby timer settings!</source>
        <translation>Fail to apply the RAID standby timer settings!</translation>
    </message>
    <message>
        <source>Apply the RAID rebuild priority settings successfully.</source>
        <translation>Apply the RAID rebuild priority settings successfully.</translation>
    </message>
    <message>
        <source>Fail to apply the RAID rebuild priority settings!</source>
        <translation>Fail to apply the RAID rebuild priority settings!</translation>
    </message>
</context>
<context>
    <name>SetupEngine</name>
    <message>
        <source>Fail to write %1!
%2</source>
        <translation>Fail to write %1!
%2</translation>
    </message>
    <message>
        <source>Fail to start %1!</source>
        <translation>Fail to start %1!</translation>
    </message>
    <message>
        <source>The folder %1 is a symbolic link; the setup leaves it alone.</source>
        <translation>The folder %1 is a symbolic link; the setup leaves it alone.</translation>
    </message>
    <message>
        <source>Fail to create the folder %1!</source>
        <translation>Fail to create the folder %1!</translation>
    </message>
    <message>
        <source>Fail to copy %1!</source>
        <translation>Fail to copy %1!</translation>
    </message>
    <message>
        <source>Fail to write the Run registry key!</source>
        <translation>Fail to write the Run registry key!</translation>
    </message>
    <message>
        <source>Fail to create the registry key %1!
%2</source>
        <translation>Fail to create the registry key %1!
%2</translation>
    </message>
    <message>
        <source>Fail to write the UninstallString registry key!</source>
        <translation>Fail to write the UninstallString registry key!</translation>
    </message>
    <message>
        <source>Fail to write the DisplayName registry key!</source>
        <translation>Fail to write the DisplayName registry key!</translation>
    </message>
    <message>
        <source>Fail to write the DisplayIcon registry key!</source>
        <translation>Fail to write the DisplayIcon registry key!</translation>
    </message>
    <message>
        <source>Fail to write the DisplayVersion registry key!</source>
        <translation>Fail to write the DisplayVersion registry key!</translation>
    </message>
    <message>
        <source>Fail to remove the registry key %1!
%2</source>
        <translation>Fail to remove the registry key %1!
%2</translation>
    </message>
    <message>
        <source>Fail to remove the Run registry key!
%1</source>
        <translation>Fail to remove the Run registry key!
%1</translation>
    </message>
    <message>
        <source>Fail to install the service!</source>
        <translation>Fail to install the service!</translation>
    </message>
    <message>
        <source>Fail to remove the installed files!</source>
        <translation>Fail to remove the installed files!</translation>
    </message>
    <message>
        <source>The package is incomplete: %1 is missing or is not a regular file that can be read. Nothing was installed.</source>
        <translation>The package is incomplete: %1 is missing or is not a regular file that can be read. Nothing was installed.</translation>
    </message>
    <message>
        <source>Fail to remove %1!</source>
        <translation>Fail to remove %1!</translation>
    </message>
    <message>
        <source>The removal of %1 as %2 did not run to its end.</source>
        <translation>The removal of %1 as %2 did not run to its end.</translation>
    </message>
    <message>
        <source>Nothing was removed: %1 cannot change the installation %2 or the settings store %3.</source>
        <translation>Nothing was removed: %1 cannot change the installation %2 or the settings store %3.</translation>
    </message>
    <message>
        <source>Nothing was removed: the setup cannot act as %1 to look at that user&apos;s installation %2.</source>
        <translation>Nothing was removed: the setup cannot act as %1 to look at that user&apos;s installation %2.</translation>
    </message>
    <message>
        <source>Nothing was removed: %1 is not a registered installation. The installation of %2 registered in %3 is %4.</source>
        <translation>Nothing was removed: %1 is not a registered installation. The installation of %2 registered in %3 is %4.</translation>
    </message>
    <message>
        <source>Nothing was removed: %1 is not a registered installation. No installation of %2 is registered in %3.</source>
        <translation>Nothing was removed: %1 is not a registered installation. No installation of %2 is registered in %3.</translation>
    </message>
    <message>
        <source>The installation folder &quot;%1&quot; is not a full path.</source>
        <translation>The installation folder &quot;%1&quot; is not a full path.</translation>
    </message>
    <message>
        <source>Uninstall %1</source>
        <translation>Uninstall %1</translation>
    </message>
    <message>
        <source>No language file of the setup program can be read beside %1.</source>
        <translation>No language file of the setup program can be read beside %1.</translation>
    </message>
    <message>
        <source>Error loading bitmap</source>
        <translation>Error loading bitmap</translation>
    </message>
    <message>
        <source>The wizard needs a display; &quot;%1 s&quot; installs without one.</source>
        <translation>The wizard needs a display; &quot;%1 s&quot; installs without one.</translation>
    </message>
    <message>
        <source>This installation was made for all users; remove it as root, for example with sudo.</source>
        <translation>This installation was made for all users; remove it as root, for example with sudo.</translation>
    </message>
    <message>
        <source>No installation was found in %1.</source>
        <translation>No installation was found in %1.</translation>
    </message>
    <message>
        <source>The value &quot;%2&quot; of %1 in setup.ini cannot be used: it must not be empty or &quot;.&quot;, or hold &quot;/&quot;, &quot;\&quot;, &quot;..&quot;, &quot;%&quot;, a quote, a backquote or a control character.</source>
        <translation>The value &quot;%2&quot; of %1 in setup.ini cannot be used: it must not be empty or &quot;.&quot;, or hold &quot;/&quot;, &quot;\&quot;, &quot;..&quot;, &quot;%&quot;, a quote, a backquote or a control character.</translation>
    </message>
    <message>
        <source>The value &quot;%2&quot; of %1 in setup.ini cannot be used: it must not be empty or &quot;.&quot;, or hold &quot;/&quot;, &quot;..&quot;, a quote, a backquote or a control character.</source>
        <translation>The value &quot;%2&quot; of %1 in setup.ini cannot be used: it must not be empty or &quot;.&quot;, or hold &quot;/&quot;, &quot;..&quot;, a quote, a backquote or a control character.</translation>
    </message>
    <message>
        <source>The value of %1 in setup.ini is too long for a file name: %2 bytes, at most %3.</source>
        <translation>The value of %1 in setup.ini is too long for a file name: %2 bytes, at most %3.</translation>
    </message>
    <message>
        <source>The installation folder &quot;%1&quot; cannot be used: menus and autostart cannot start a program from a folder whose path holds &quot;%&quot;.</source>
        <translation>The installation folder &quot;%1&quot; cannot be used: menus and autostart cannot start a program from a folder whose path holds &quot;%&quot;.</translation>
    </message>
    <message>
        <source>The desktop entry was skipped: the folder %1 holds the menu or autostart entries.</source>
        <translation>The desktop entry was skipped: the folder %1 holds the menu or autostart entries.</translation>
    </message>
    <message>
        <source>The desktop entry was skipped: %1 cannot write the folder %2.</source>
        <translation>The desktop entry was skipped: %1 cannot write the folder %2.</translation>
    </message>
    <message>
        <source>The manager %1 is still running and could not be closed. Close it, then try again.</source>
        <translation>The manager %1 is still running and could not be closed. Close it, then try again.</translation>
    </message>
    <message>
        <source>The wizard cannot open the display %1; &quot;%2 s&quot; installs without one.</source>
        <translation>The wizard cannot open the display %1; &quot;%2 s&quot; installs without one.</translation>
    </message>
    <message>
        <source>Another installation or removal is changing the settings store %1; nothing was changed. Try again once it has ended.</source>
        <translation>Another installation or removal is changing the settings store %1; nothing was changed. Try again once it has ended.</translation>
    </message>
    <message>
        <source>The settings store %1 cannot be locked: %2</source>
        <translation>The settings store %1 cannot be locked: %2</translation>
    </message>
    <message>
        <source>Fail to write the %1 registry key!</source>
        <translation>Fail to write the %1 registry key!</translation>
    </message>
    <message>
        <source>The wizard cannot start the display platform %1: it has no screen; &quot;%2 s&quot; installs without one.</source>
        <translation>The wizard cannot start the display platform %1: it has no screen; &quot;%2 s&quot; installs without one.</translation>
    </message>
    <message>
        <source>The settings store %1 is not used: other users may write the folder %2. Nothing was changed.</source>
        <translation>The settings store %1 is not used: other users may write the folder %2. Nothing was changed.</translation>
    </message>
    <message>
        <source>The removal wizard cannot start the display platform %1: it has no screen.</source>
        <translation>The removal wizard cannot start the display platform %1: it has no screen.</translation>
    </message>
    <message>
        <source>The removal wizard cannot open the display %1.</source>
        <translation>The removal wizard cannot open the display %1.</translation>
    </message>
    <message>
        <source>The removal wizard needs a display.</source>
        <translation>The removal wizard needs a display.</translation>
    </message>
    <message>
        <source>Another copy of the setup program is already running; this one ends without changing anything.</source>
        <translation>Another copy of the setup program is already running; this one ends without changing anything.</translation>
    </message>
</context>
<context>
    <name>SmartInfoWindow</name>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Attribute Name</source>
        <translation>Attribute Name</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>Threshold</translation>
    </message>
    <message>
        <source>Worst</source>
        <translation>Worst</translation>
    </message>
</context>
<context>
    <name>Smtp</name>
    <message>
        <source>The mail was not sent: the sender or a recipient address holds a line break, a control character, an angle bracket or a character outside ASCII.</source>
        <translation>The mail was not sent: the sender or a recipient address holds a line break, a control character, an angle bracket or a character outside ASCII.</translation>
    </message>
    <message>
        <source>The mail was not sent: the subject holds a line break or a control character.</source>
        <translation>The mail was not sent: the subject holds a line break or a control character.</translation>
    </message>
    <message>
        <source>The mail was not sent: no recipient is given.</source>
        <translation>The mail was not sent: no recipient is given.</translation>
    </message>
    <message>
        <source>The mail was not sent: the user name or password holds a line break or a control character.</source>
        <translation>The mail was not sent: the user name or password holds a line break or a control character.</translation>
    </message>
    <message>
        <source>The %1 server %2 sent a reply that is too long.</source>
        <translation>The %1 server %2 sent a reply that is too long.</translation>
    </message>
    <message>
        <source>Malformed reply from %1 server %2:

%3</source>
        <translation>Malformed reply from %1 server %2:

%3</translation>
    </message>
    <message>
        <source>The SMTP server %1 offers no encryption, so the user name and password were not sent.</source>
        <translation>The SMTP server %1 offers no encryption, so the user name and password were not sent.</translation>
    </message>
    <message>
        <source>The POP server %1 offers no encryption, so the password was not sent.</source>
        <translation>The POP server %1 offers no encryption, so the password was not sent.</translation>
    </message>
    <message>
        <source>The certificate of the %1 server %2 is not trusted:

%3</source>
        <translation>The certificate of the %1 server %2 is not trusted:

%3</translation>
    </message>
    <message>
        <source>No encrypted connection to the %1 server %2 could be set up:

%3</source>
        <translation>No encrypted connection to the %1 server %2 could be set up:

%3</translation>
    </message>
    <message>
        <source>Cannot connect to the %1 server %2:

%3</source>
        <translation>Cannot connect to the %1 server %2:

%3</translation>
    </message>
    <message>
        <source>The connection to the %1 server %2 was lost:

%3</source>
        <translation>The connection to the %1 server %2 was lost:

%3</translation>
    </message>
    <message>
        <source>The %1 server %2 did not answer in time.</source>
        <translation>The %1 server %2 did not answer in time.</translation>
    </message>
    <message>
        <source>Unexpected reply from SMTP server:

</source>
        <translation>Unexpected reply from SMTP server:

</translation>
    </message>
    <message>
        <source>Unexpected reply from POP server:

</source>
        <translation>Unexpected reply from POP server:

</translation>
    </message>
    <message>
        <source>EMail Notification</source>
        <translation>EMail Notification</translation>
    </message>
    <message>
        <source>The mail was not sent: the address %1 is too long for a header line of a mail (at most %2 characters).</source>
        <translation>The mail was not sent: the address %1 is too long for a header line of a mail (at most %2 characters).</translation>
    </message>
</context>
<context>
    <name>SysInfoPage</name>
    <message>
        <source>No System Information</source>
        <translation>No System Information</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>Fan Speed</source>
        <translation>Fan Speed</translation>
    </message>
    <message>
        <source>Voltage</source>
        <translation>Voltage</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Abnormal</source>
        <translation>Abnormal</translation>
    </message>
</context>
<context>
    <name>SystemInfoWindow</name>
    <message>
        <source>No System Information</source>
        <translation>No System Information</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>Fan Speed</source>
        <translation>Fan Speed</translation>
    </message>
    <message>
        <source>Voltage</source>
        <translation>Voltage</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Abnormal</source>
        <translation>Abnormal</translation>
    </message>
</context>
</TS>
