<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>AboutWindow</name>
    <message>
        <location filename="../../shell/about_window.cpp" line="+49"/>
        <source>OK button</source>
        <translation>確定按鈕</translation>
    </message>
</context>
<context>
    <name>CKVRaidAPI</name>
    <message>
        <location filename="../../shell/shared_texts.cpp" line="+8"/>
        <source>Disk</source>
        <translation>磁碟</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Controller</source>
        <translation>控制器</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Port</source>
        <translation>連接埠</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Unreleased</source>
        <translation>未配置</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Information</source>
        <translation>資訊</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Configuration</source>
        <translation>設定</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Copyright (C) 2010-2026</source>
        <translation>版權所有 (C) 2010-2026</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>RAID and Disk Information</source>
        <translation>RAID 與磁碟資訊</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Event Log Viewer</source>
        <translation>事件記錄檢視器</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Basic RAID Configuration</source>
        <translation>基本 RAID 設定</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SMART Information</source>
        <translation>SMART 資訊</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Email Notification and Event Settings</source>
        <translation>電子郵件通知與事件設定</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Advanced RAID Configuration</source>
        <translation>進階 RAID 設定</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Firmware Information</source>
        <translation>韌體資訊</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>System Information</source>
        <translation>系統資訊</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No Controller</source>
        <translation>沒有控制器</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Configure RAID</source>
        <translation>設定 RAID</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Support Password</source>
        <translation>使用密碼</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>New Volume</source>
        <translation>新磁碟區</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No RAID!</source>
        <translation>沒有 RAID！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Spare</source>
        <translation>備援</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>One button Backup Settings</source>
        <translation>一鍵備份設定</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bad</source>
        <translation>損壞</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Source</source>
        <translation>來源</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Target</source>
        <translation>目標</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All rights reserved.</source>
        <translation>保留所有權利。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>RAID Settings</source>
        <translation>RAID 設定</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Key Management</source>
        <translation>金鑰管理</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&amp;Apply</source>
        <translation>套用(&amp;A)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OK button</source>
        <translation>確定按鈕</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Apply the specified RAID configuration...</source>
        <translation>套用指定的 RAID 設定...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel the specified RAID configuration...</source>
        <translation>取消指定的 RAID 設定...</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The previous RAID Configuration has not finished yet.
Please do it again when the previous RAID Configuration has finished.</source>
        <translation>上一次的 RAID 設定尚未完成。
請在上一次的 RAID 設定完成後再執行一次。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The deleted RAID(s) have the password.
You could NOT uncheck it and should enter the password.</source>
        <translation>要刪除的 RAID 設有密碼。
無法取消勾選，必須輸入密碼。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Please enter the following characters for the password.</source>
        <translation>密碼請使用下列字元。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Please enter the password of the deleted RAID(s) before doing the RAID configuration.</source>
        <translation>進行 RAID 設定之前，請輸入要刪除之 RAID 的密碼。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The password is wrong. Please enter the correct password for the deleted RAID(s).</source>
        <translation>密碼錯誤。請輸入要刪除之 RAID 的正確密碼。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The password is too long. Please enter at most 8 characters for the password.</source>
        <translation>密碼太長。密碼最多只能包含 8 個字元。</translation>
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
        <translation>刪除所有 RAID</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Broken</source>
        <translation>損毀</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Degraded</source>
        <translation>降級</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Rebuilding</source>
        <translation>重建中</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Normal</source>
        <translation>正常</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Expansion</source>
        <translation>擴充中</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Backup</source>
        <translation>備份</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>No.</source>
        <translation>編號</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Raid Name</source>
        <translation>RAID 名稱</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Raid Level</source>
        <translation>RAID 等級</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Capacity</source>
        <translation>容量</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Disk No.</source>
        <translation>磁碟編號</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Info</source>
        <translation>資訊</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Raw Read Error Rate</source>
        <translation>原始讀取錯誤率</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Spin up Time</source>
        <translation>主軸啟動時間</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Start/Stop Count</source>
        <translation>啟動/停止次數</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Reallocated sectors Count</source>
        <translation>重新配置磁區數</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Seek Error Rate</source>
        <translation>搜尋錯誤率</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Power-On Hours</source>
        <translation>通電時數</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Spin Retry Count</source>
        <translation>主軸啟動重試次數</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Device Power Cycle Count</source>
        <translation>裝置電源開關次數</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Airflow Temperature</source>
        <translation>氣流溫度</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Temperature</source>
        <translation>溫度</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Hardware ECC recovered</source>
        <translation>硬體 ECC 修正</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Current Pending Sector Count</source>
        <translation>目前待處理磁區數</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Uncorrectable Sector Count</source>
        <translation>無法修正磁區數</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>UltraDMA CRC Error Count</source>
        <translation>UltraDMA CRC 錯誤次數</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Write Error Rate (Multi Zone Error Rate)</source>
        <translation>寫入錯誤率 (多區域錯誤率)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Data Address Mark Errors</source>
        <translation>資料位址標記錯誤</translation>
    </message>
    <message>
        <location filename="../../controller/api_event_text.cpp" line="+14"/>
        <source>A member disk is plugged in.</source>
        <translation>成員磁碟已插入。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>A member disk is unplugged.</source>
        <translation>成員磁碟已拔除。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The disk is plugged in.</source>
        <translation>磁碟已插入。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The disk is unplugged.</source>
        <translation>磁碟已拔除。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source> is in NORMAL state.</source>
        <translation> 處於正常 (NORMAL) 狀態。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source> is in DEGRADED state.</source>
        <translation> 處於降級 (DEGRADED) 狀態。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source> is in BROKEN state.</source>
        <translation> 處於損毀 (BROKEN) 狀態。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source> is in REBUILDING state.</source>
        <translation> 正在重建 (REBUILDING)。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source> is in Backup state.</source>
        <translation> 處於備份狀態。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source> has been rebuilt successfully.</source>
        <translation> 已成功重建。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source> is created.</source>
        <translation> 已建立。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source> is deleted.</source>
        <translation> 已刪除。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The rebuilding process is suspended.</source>
        <translation>重建程序已暫停。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The voltage is abnormal.</source>
        <translation>電壓異常。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The fan speed is abnormal.</source>
        <translation>風扇轉速異常。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The temperature is abnormal.</source>
        <translation>溫度異常。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>has added a spare disk.</source>
        <translation>已新增一個備用磁碟。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The spare disk is deleted.</source>
        <translation>備用磁碟已刪除。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>This disk has the following error(s):</source>
        <translation>此磁碟有下列錯誤:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Access Disk Signature Error</source>
        <translation>存取磁碟簽章錯誤</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Initialize RAID Info Sector Error</source>
        <translation>初始化 RAID 資訊磁區錯誤</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PIO Read Error</source>
        <translation>PIO 讀取錯誤</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PIO Write Error</source>
        <translation>PIO 寫入錯誤</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Read Disk Log Error</source>
        <translation>讀取磁碟記錄錯誤</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Read Disk SMART Info Error</source>
        <translation>讀取磁碟 SMART 資訊錯誤</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Disk Damage Error</source>
        <translation>磁碟損壞錯誤</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bad Sector Error</source>
        <translation>壞軌錯誤</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Page 0 is NULL Member</source>
        <translation>頁 0 為空成員</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Page 1 is NULL Member</source>
        <translation>頁 1 為空成員</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Page 0 Damage Error</source>
        <translation>頁 0 損壞錯誤</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Page 1 Damage Error</source>
        <translation>頁 1 損壞錯誤</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Access Page 0 RAID Info Sector Error</source>
        <translation>存取頁 0 的 RAID 資訊磁區錯誤</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Access Page 1 RAID Info Sector Error</source>
        <translation>存取頁 1 的 RAID 資訊磁區錯誤</translation>
    </message>
</context>
<context>
    <name>KVRaidMgrDlg</name>
    <message>
        <location filename="../../shell/kvraid_mgr_dlg.cpp" line="+203"/>
        <source>Minimize window</source>
        <translation>最小化視窗</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Close window</source>
        <translation>關閉視窗</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>About</source>
        <translation>關於</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Turn off the buzzer</source>
        <translation>關閉蜂鳴器</translation>
    </message>
    <message>
        <location line="+121"/>
        <source>Basic mode</source>
        <translation>基本模式</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Advanced mode</source>
        <translation>進階模式</translation>
    </message>
    <message>
        <location filename="../../shell/main_window_tray.cpp" line="+19"/>
        <source>&amp;About</source>
        <translation>關於(&amp;A)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Open window</source>
        <translation>開啟視窗(&amp;O)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Close window</source>
        <translation>關閉視窗(&amp;C)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Quit</source>
        <translation>結束(&amp;Q)</translation>
    </message>
</context>
<context>
    <name>ProgressMessage</name>
    <message>
        <location filename="../../shell/progress_message.cpp" line="+97"/>
        <source>Doing RAID Configuration need some time. Please wait...</source>
        <translation>RAID 設定需要一些時間，請稍候...</translation>
    </message>
    <message>
        <location line="+116"/>
        <source>RAID Configuration fail! Please retry it.</source>
        <translation>RAID 設定失敗！請重試。</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>The host controller doesn&apos;t detect the device change. Please reboot the system to make the RAID configuration take effect.
Do you want to reboot the system now?</source>
        <translation>主機控制器未偵測到裝置變更。請重新啟動系統，讓 RAID 設定生效。
是否要立即重新啟動系統？</translation>
    </message>
</context>
<context>
    <name>SetupEngine</name>
    <message>
        <location filename="../../setup/removal_script.cpp" line="+56"/>
        <source>Fail to write %1!
%2</source>
        <translation>無法寫入 %1！
%2</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Fail to start %1!</source>
        <translation>無法啟動 %1！</translation>
    </message>
    <message>
        <location filename="../../setup/setup_engine.cpp" line="+46"/>
        <source>The folder %1 is a symbolic link; the setup leaves it alone.</source>
        <translation>資料夾 %1 是符號連結，安裝程式不會變更它。</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Fail to create the folder %1!</source>
        <translation>無法建立資料夾 %1！</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Fail to copy %1!</source>
        <translation>無法複製 %1！</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Fail to write the Run registry key!</source>
        <translation>無法寫入 Run 登錄機碼！</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Fail to create the registry key %1!
%2</source>
        <translation>無法建立登錄機碼 %1！
%2</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Fail to write the UninstallString registry key!</source>
        <translation>無法寫入 the 登錄機碼！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fail to write the DisplayName registry key!</source>
        <translation>無法寫入 the 登錄機碼！</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Fail to write the DisplayIcon registry key!</source>
        <translation>無法寫入 the 登錄機碼！</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Fail to write the DisplayVersion registry key!</source>
        <translation>無法寫入 the 登錄機碼！</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Fail to remove the registry key %1!
%2</source>
        <translation>無法刪除登錄機碼 %1！
%2</translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+4"/>
        <source>Fail to remove the Run registry key!
%1</source>
        <translation>無法刪除 Run 登錄機碼！
%1</translation>
    </message>
    <message>
        <location line="+68"/>
        <source>Fail to install the service!</source>
        <translation>無法安裝服務！</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Fail to remove the installed files!</source>
        <translation>無法刪除已安裝的檔案！</translation>
    </message>
    <message>
        <location filename="../../setup/setup_info.cpp" line="+164"/>
        <source>The value &quot;%2&quot; of %1 in setup.ini cannot be used: it must not be empty or hold &quot;/&quot;, &quot;\&quot;, &quot;..&quot;, a quote or a control character.</source>
        <translation>setup.ini 中 %1 的值「%2」無法使用：不可為空，也不可包含「/」、「\」、「..」、引號或控制字元。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The value &quot;%2&quot; of %1 in setup.ini cannot be used: it must not be empty or hold &quot;/&quot;, &quot;..&quot;, a quote or a control character.</source>
        <translation>setup.ini 中 %1 的值「%2」無法使用：不可為空，也不可包含「/」、「..」、引號或控制字元。</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>The installation folder &quot;%1&quot; is not a full path.</source>
        <translation>安裝資料夾「%1」不是完整路徑。</translation>
    </message>
    <message>
        <location filename="../../setup/shortcuts.cpp" line="+100"/>
        <source>Uninstall %1</source>
        <translation>解除安裝 %1</translation>
    </message>
</context>
</TS>
