<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>AboutWindow</name>
    <message>
        <source>OK button</source>
        <translation>確定按鈕</translation>
    </message>
</context>
<context>
    <name>ButtonBackupPage</name>
    <message>
        <source>Program Path:</source>
        <translation>程式路徑：</translation>
    </message>
    <message>
        <source>&amp;Browse</source>
        <translation>瀏覽(&amp;B)</translation>
    </message>
    <message>
        <source>Program Arguments:</source>
        <translation>程式參數：</translation>
    </message>
    <message>
        <source>Apply the backup program settings...</source>
        <translation>套用備份程式的設定……</translation>
    </message>
    <message>
        <source>Cancel the backup program settings...</source>
        <translation>取消備份程式的設定……</translation>
    </message>
    <message>
        <source>Select backup program file</source>
        <translation>選擇備份程式檔案</translation>
    </message>
    <message>
        <source>The backup program path is empty. Please fill the path.</source>
        <translation>備份程式路徑是空的。請填寫路徑。</translation>
    </message>
    <message>
        <source>Apply the button backup settings successfully.</source>
        <translation>已成功套用一鍵備份設定。</translation>
    </message>
    <message>
        <source>Fail to apply the button backup settings!</source>
        <translation>無法套用一鍵備份設定！</translation>
    </message>
</context>
<context>
    <name>CKVRaidAPI</name>
    <message>
        <source>Disk</source>
        <translation>磁碟</translation>
    </message>
    <message>
        <source>Controller</source>
        <translation>控制器</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>連接埠</translation>
    </message>
    <message>
        <source>Unreleased</source>
        <translation>未配置</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>資訊</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>組態</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Copyright (C) 2010-2026</source>
        <translation>版權所有 (C) 2010-2026</translation>
    </message>
    <message>
        <source>RAID and Disk Information</source>
        <translation>RAID 與磁碟資訊</translation>
    </message>
    <message>
        <source>Event Log Viewer</source>
        <translation>事件記錄檢視器</translation>
    </message>
    <message>
        <source>Basic RAID Configuration</source>
        <translation>基本 RAID 組態</translation>
    </message>
    <message>
        <source>SMART Information</source>
        <translation>SMART 資訊</translation>
    </message>
    <message>
        <source>Email Notification and Event Settings</source>
        <translation>電子郵件通知與事件設定</translation>
    </message>
    <message>
        <source>Advanced RAID Configuration</source>
        <translation>進階 RAID 組態</translation>
    </message>
    <message>
        <source>Firmware Information</source>
        <translation>韌體資訊</translation>
    </message>
    <message>
        <source>System Information</source>
        <translation>系統資訊</translation>
    </message>
    <message>
        <source>No Controller</source>
        <translation>沒有控制器</translation>
    </message>
    <message>
        <source>Configure RAID</source>
        <translation>RAID 組態</translation>
    </message>
    <message>
        <source>Support Password</source>
        <translation>使用密碼</translation>
    </message>
    <message>
        <source>New Volume</source>
        <translation>新磁碟區</translation>
    </message>
    <message>
        <source>No RAID!</source>
        <translation>沒有 RAID！</translation>
    </message>
    <message>
        <source>Spare</source>
        <translation>備用</translation>
    </message>
    <message>
        <source>One button Backup Settings</source>
        <translation>一鍵備份設定</translation>
    </message>
    <message>
        <source>Bad</source>
        <translation>故障</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>來源</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>目標</translation>
    </message>
    <message>
        <source>All rights reserved.</source>
        <translation>保留所有權利。</translation>
    </message>
    <message>
        <source>RAID Settings</source>
        <translation>RAID 設定</translation>
    </message>
    <message>
        <source>Key Management</source>
        <translation>金鑰管理</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>套用(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>OK button</source>
        <translation>確定按鈕</translation>
    </message>
    <message>
        <source>Apply the specified RAID configuration...</source>
        <translation>套用指定的 RAID 組態……</translation>
    </message>
    <message>
        <source>Cancel the specified RAID configuration...</source>
        <translation>取消指定的 RAID 組態……</translation>
    </message>
    <message>
        <source>The previous RAID Configuration has not finished yet.
Please do it again when the previous RAID Configuration has finished.</source>
        <translation>上一次的 RAID 組態作業尚未完成。
請在上一次的 RAID 組態作業完成後再執行一次。</translation>
    </message>
    <message>
        <source>The deleted RAID(s) have the password.
You could NOT uncheck it and should enter the password.</source>
        <translation>要刪除的 RAID 設有密碼。
無法取消勾選，必須輸入密碼。</translation>
    </message>
    <message>
        <source>Please enter the following characters for the password.</source>
        <translation>密碼請使用下列字元。</translation>
    </message>
    <message>
        <source>Please enter the password of the deleted RAID(s) before doing the RAID configuration.</source>
        <translation>進行 RAID 組態作業之前，請輸入要刪除之 RAID 的密碼。</translation>
    </message>
    <message>
        <source>The password is wrong. Please enter the correct password for the deleted RAID(s).</source>
        <translation>密碼錯誤。請輸入要刪除之 RAID 的正確密碼。</translation>
    </message>
    <message>
        <source>The password is too long. Please enter at most 8 characters for the password.</source>
        <translation>密碼太長。密碼最多只能包含 8 個字元。</translation>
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
        <translation>刪除所有 RAID</translation>
    </message>
    <message>
        <source>Broken</source>
        <translation>損毀</translation>
    </message>
    <message>
        <source>Degraded</source>
        <translation>降級</translation>
    </message>
    <message>
        <source>Rebuilding</source>
        <translation>重建中</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>Expansion</source>
        <translation>擴充中</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>備份</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>編號</translation>
    </message>
    <message>
        <source>Raid Name</source>
        <translation>RAID 名稱</translation>
    </message>
    <message>
        <source>Raid Level</source>
        <translation>RAID 等級</translation>
    </message>
    <message>
        <source>Capacity</source>
        <translation>容量</translation>
    </message>
    <message>
        <source>Disk No.</source>
        <translation>磁碟編號</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>資訊</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Raw Read Error Rate</source>
        <translation>原始讀取錯誤率</translation>
    </message>
    <message>
        <source>Spin up Time</source>
        <translation>主軸啟動時間</translation>
    </message>
    <message>
        <source>Start/Stop Count</source>
        <translation>啟動/停止次數</translation>
    </message>
    <message>
        <source>Reallocated sectors Count</source>
        <translation>重新配置磁區數</translation>
    </message>
    <message>
        <source>Seek Error Rate</source>
        <translation>搜尋錯誤率</translation>
    </message>
    <message>
        <source>Power-On Hours</source>
        <translation>通電時數</translation>
    </message>
    <message>
        <source>Spin Retry Count</source>
        <translation>主軸啟動重試次數</translation>
    </message>
    <message>
        <source>Device Power Cycle Count</source>
        <translation>裝置電源開關次數</translation>
    </message>
    <message>
        <source>Airflow Temperature</source>
        <translation>氣流溫度</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>溫度</translation>
    </message>
    <message>
        <source>Hardware ECC recovered</source>
        <translation>硬體 ECC 修正</translation>
    </message>
    <message>
        <source>Current Pending Sector Count</source>
        <translation>目前待處理磁區數</translation>
    </message>
    <message>
        <source>Uncorrectable Sector Count</source>
        <translation>無法修正磁區數</translation>
    </message>
    <message>
        <source>UltraDMA CRC Error Count</source>
        <translation>UltraDMA CRC 錯誤次數</translation>
    </message>
    <message>
        <source>Write Error Rate (Multi Zone Error Rate)</source>
        <translation>寫入錯誤率（多區域錯誤率）</translation>
    </message>
    <message>
        <source>Data Address Mark Errors</source>
        <translation>資料位址標記錯誤</translation>
    </message>
    <message>
        <source>A member disk is plugged in.</source>
        <translation>成員磁碟已插入。</translation>
    </message>
    <message>
        <source>A member disk is unplugged.</source>
        <translation>成員磁碟已拔除。</translation>
    </message>
    <message>
        <source>The disk is plugged in.</source>
        <translation>磁碟已插入。</translation>
    </message>
    <message>
        <source>The disk is unplugged.</source>
        <translation>磁碟已拔除。</translation>
    </message>
    <message>
        <source> is in NORMAL state.</source>
        <translation> 處於正常（NORMAL）狀態。</translation>
    </message>
    <message>
        <source> is in DEGRADED state.</source>
        <translation> 處於降級（DEGRADED）狀態。</translation>
    </message>
    <message>
        <source> is in BROKEN state.</source>
        <translation> 處於損毀（BROKEN）狀態。</translation>
    </message>
    <message>
        <source> is in REBUILDING state.</source>
        <translation> 正在重建（REBUILDING）。</translation>
    </message>
    <message>
        <source> is in Backup state.</source>
        <translation> 處於備份狀態。</translation>
    </message>
    <message>
        <source> has been rebuilt successfully.</source>
        <translation> 已成功重建。</translation>
    </message>
    <message>
        <source> is created.</source>
        <translation> 已建立。</translation>
    </message>
    <message>
        <source> is deleted.</source>
        <translation> 已刪除。</translation>
    </message>
    <message>
        <source>The rebuilding process is suspended.</source>
        <translation>重建程序已暫停。</translation>
    </message>
    <message>
        <source>The voltage is abnormal.</source>
        <translation>電壓異常。</translation>
    </message>
    <message>
        <source>The fan speed is abnormal.</source>
        <translation>風扇轉速異常。</translation>
    </message>
    <message>
        <source>The temperature is abnormal.</source>
        <translation>溫度異常。</translation>
    </message>
    <message>
        <source>has added a spare disk.</source>
        <translation>已新增一個備用磁碟。</translation>
    </message>
    <message>
        <source>The spare disk is deleted.</source>
        <translation>備用磁碟已刪除。</translation>
    </message>
    <message>
        <source>This disk has the following error(s):</source>
        <translation>此磁碟有下列錯誤：</translation>
    </message>
    <message>
        <source>Access Disk Signature Error</source>
        <translation>存取磁碟簽章錯誤</translation>
    </message>
    <message>
        <source>Initialize RAID Info Sector Error</source>
        <translation>初始化 RAID 資訊磁區錯誤</translation>
    </message>
    <message>
        <source>PIO Read Error</source>
        <translation>PIO 讀取錯誤</translation>
    </message>
    <message>
        <source>PIO Write Error</source>
        <translation>PIO 寫入錯誤</translation>
    </message>
    <message>
        <source>Read Disk Log Error</source>
        <translation>讀取磁碟記錄錯誤</translation>
    </message>
    <message>
        <source>Read Disk SMART Info Error</source>
        <translation>讀取磁碟 SMART 資訊錯誤</translation>
    </message>
    <message>
        <source>Disk Damage Error</source>
        <translation>磁碟損壞錯誤</translation>
    </message>
    <message>
        <source>Bad Sector Error</source>
        <translation>壞磁區錯誤</translation>
    </message>
    <message>
        <source>Page 0 is NULL Member</source>
        <translation>第 0 頁沒有成員</translation>
    </message>
    <message>
        <source>Page 1 is NULL Member</source>
        <translation>第 1 頁沒有成員</translation>
    </message>
    <message>
        <source>Page 0 Damage Error</source>
        <translation>第 0 頁損壞錯誤</translation>
    </message>
    <message>
        <source>Page 1 Damage Error</source>
        <translation>第 1 頁損壞錯誤</translation>
    </message>
    <message>
        <source>Access Page 0 RAID Info Sector Error</source>
        <translation>存取第 0 頁的 RAID 資訊磁區錯誤</translation>
    </message>
    <message>
        <source>Access Page 1 RAID Info Sector Error</source>
        <translation>存取第 1 頁的 RAID 資訊磁區錯誤</translation>
    </message>
    <message>
        <source>Plug in a new RAID controller.</source>
        <translation>已插入新的 RAID 控制器。</translation>
    </message>
    <message>
        <source>Unplug the existing RAID controller.</source>
        <translation>RAID 控制器已拔除。</translation>
    </message>
</context>
<context>
    <name>ConfigurationAdvPage</name>
    <message>
        <source>Create RAID</source>
        <translation>建立 RAID</translation>
    </message>
    <message>
        <source>Delete RAID</source>
        <translation>刪除 RAID</translation>
    </message>
    <message>
        <source>Add Spare</source>
        <translation>新增備用磁碟</translation>
    </message>
    <message>
        <source>Delete Spare</source>
        <translation>刪除備用磁碟</translation>
    </message>
    <message>
        <source>You could NOT delete these RAIDs together since they have different passwords.
Please delete them one by one.</source>
        <translation>這些 RAID 的密碼不同，無法一起刪除。
請逐一刪除。</translation>
    </message>
    <message>
        <source>No RAID is selected for removal.</source>
        <translation>未選取要刪除的 RAID。</translation>
    </message>
    <message>
        <source>Deleting RAID will result in the specified volumes being deleted and the data will be lost.
Do you want to continue it?</source>
        <translation>刪除 RAID 將會刪除指定的磁碟區，資料將會遺失。
是否繼續？</translation>
    </message>
    <message>
        <source>Too many disks are selected for building RAID 1. Please exactly select 2 disks for building RAID 1.</source>
        <translation>為 RAID 1 選取的磁碟過多。請為 RAID 1 剛好選取 2 個磁碟。</translation>
    </message>
    <message>
        <source>Please choose at least 4 disks for RAID 10 and the number of the disks should be a multiple of two.</source>
        <translation>請為 RAID 10 至少選取 4 個磁碟，且磁碟數必須是 2 的倍數。</translation>
    </message>
    <message>
        <source>Please enter the password for this newly created RAID before doing the RAID configuration.</source>
        <translation>進行 RAID 組態之前，請輸入新建立之 RAID 的密碼。</translation>
    </message>
    <message>
        <source>Specifying a RAID configuration will result in the volumes on the specified disks being deleted and the data will be lost.
Do you want to continue it?</source>
        <translation>進行此 RAID 組態將會刪除指定磁碟上的磁碟區，資料將會遺失。
是否繼續？</translation>
    </message>
    <message>
        <source>This configuration will add the selected spare disk(s) to the specified RAID. The spare disk(s) just act as the backup disk and will be used to rebuild the data when a member disk of the RAID is damaged or unplugged.
Do you want to do the configuration?</source>
        <translation>此組態會將選取的備用磁碟新增至指定的 RAID。備用磁碟僅作為後備磁碟，在 RAID 的成員磁碟損壞或被拔除時用來重建資料。
是否進行此組態？</translation>
    </message>
    <message>
        <source>This configuration will delete the specified spare disk(s) from the RAID. It will result in the volumes on the specified disks being deleted and the data will be lost.
Do you want to continue it?</source>
        <translation>此組態會從 RAID 中刪除指定的備用磁碟。指定磁碟上的磁碟區將被刪除，資料將會遺失。
是否繼續？</translation>
    </message>
    <message>
        <source>Select a RAID type:</source>
        <translation>請選取 RAID 類型：</translation>
    </message>
    <message>
        <source>Select a RAID to add spare disk(s):</source>
        <translation>請選取要新增備用磁碟的 RAID：</translation>
    </message>
    <message>
        <source>Select a RAID to delete spare disk(s):</source>
        <translation>請選取要刪除備用磁碟的 RAID：</translation>
    </message>
    <message>
        <source>No RAID!</source>
        <translation>沒有 RAID</translation>
    </message>
    <message>
        <source>No available disks for creating RAID!</source>
        <translation>沒有可用來建立 RAID 的磁碟。</translation>
    </message>
    <message>
        <source>No suitable RAID type could be selected!</source>
        <translation>沒有可選取的 RAID 類型。</translation>
    </message>
    <message>
        <source>No available free disks for adding spare disk!</source>
        <translation>沒有可新增為備用磁碟的空閒磁碟。</translation>
    </message>
    <message>
        <source>No suitable RAID to add spare!</source>
        <translation>沒有可新增備用磁碟的 RAID。</translation>
    </message>
    <message>
        <source>No RAID has spare disk!</source>
        <translation>沒有含備用磁碟的 RAID。</translation>
    </message>
    <message>
        <source>No disk has enough capacity!</source>
        <translation>沒有容量足夠的磁碟。</translation>
    </message>
</context>
<context>
    <name>ConfigurationPage</name>
    <message>
        <source>Please enter the password for this newly created RAID before doing the RAID configuration.</source>
        <translation>進行 RAID 組態之前，請輸入新建 RAID 的密碼。</translation>
    </message>
    <message>
        <source>Specifying a basic RAID configuration will result in all previous volumes being deleted and the data will be lost.
Do you want to continue it?</source>
        <translation>指定基本 RAID 組態將刪除先前的所有磁碟區，資料將會遺失。
是否繼續？</translation>
    </message>
    <message>
        <source>Selecting &lt;DELETE ALL RAID(s)&gt; will result in all previous volumes being deleted and the data will be lost.
Do you want to continue it?</source>
        <translation>選擇「刪除所有 RAID」將刪除先前的所有磁碟區，資料將會遺失。
是否繼續？</translation>
    </message>
    <message>
        <source>Detect no RAID!</source>
        <translation>未偵測到 RAID！</translation>
    </message>
</context>
<context>
    <name>EmailPage</name>
    <message>
        <source>SMTP Server Name:</source>
        <translation>SMTP 伺服器名稱：</translation>
    </message>
    <message>
        <source>Please enter your mail server name, such as &apos;smtp.example.com&apos;.</source>
        <translation>請輸入郵件伺服器名稱，例如「smtp.example.com」。</translation>
    </message>
    <message>
        <source>SMTP Server Port:</source>
        <translation>SMTP 伺服器連接埠：</translation>
    </message>
    <message>
        <source>Please enter your mail server port number, normally it is &apos;25&apos;.</source>
        <translation>請輸入郵件伺服器的連接埠號碼，通常為「25」。</translation>
    </message>
    <message>
        <source>Sender E-mail:</source>
        <translation>寄件者電子郵件：</translation>
    </message>
    <message>
        <source>Please enter the sender&apos;s e-mail address, such as &apos;someone@example.com&apos;.</source>
        <translation>請輸入寄件者的電子郵件位址，例如「someone@example.com」。</translation>
    </message>
    <message>
        <source>Sender Username:</source>
        <translation>寄件者使用者名稱：</translation>
    </message>
    <message>
        <source>Please enter the sender&apos;s username, such as &apos;tester&apos;.</source>
        <translation>請輸入寄件者的使用者名稱，例如「tester」。</translation>
    </message>
    <message>
        <source>Sender Password:</source>
        <translation>寄件者密碼：</translation>
    </message>
    <message>
        <source>Please enter the sender&apos;s password. The password will be authenticated by the specified mail server when sending mail.</source>
        <translation>請輸入寄件者的密碼。傳送郵件時，指定的郵件伺服器將驗證此密碼。</translation>
    </message>
    <message>
        <source>Recipient E-mail(s):</source>
        <translation>收件者電子郵件：</translation>
    </message>
    <message>
        <source>Please enter the recipients&apos; e-mail addresses. Multiple recipients&apos; e-mail addresses are separated by &apos;;&apos;.</source>
        <translation>請輸入收件者的電子郵件位址。多個收件者的電子郵件位址以「;」分隔。</translation>
    </message>
    <message>
        <source>RAID in broken mode</source>
        <translation>RAID 處於損毀狀態</translation>
    </message>
    <message>
        <source>Rebuilding process fails</source>
        <translation>重建失敗</translation>
    </message>
    <message>
        <source>Data Read/write fails</source>
        <translation>資料讀寫失敗</translation>
    </message>
    <message>
        <source>RAID in degrade mode</source>
        <translation>RAID 處於降級狀態</translation>
    </message>
    <message>
        <source>The temperature is abnormal</source>
        <translation>溫度異常</translation>
    </message>
    <message>
        <source>The voltage is abnormal</source>
        <translation>電壓異常</translation>
    </message>
    <message>
        <source>The fan speed is abnormal</source>
        <translation>風扇轉速異常</translation>
    </message>
    <message>
        <source>Disk unplugged</source>
        <translation>磁碟已拔除</translation>
    </message>
    <message>
        <source>A RAID is deleted</source>
        <translation>RAID 已刪除</translation>
    </message>
    <message>
        <source>Disk Inserted</source>
        <translation>磁碟已插入</translation>
    </message>
    <message>
        <source>Rebuilding process finishes</source>
        <translation>重建完成</translation>
    </message>
    <message>
        <source>A new RAID is created</source>
        <translation>已建立新 RAID</translation>
    </message>
    <message>
        <source>A spare disk is added</source>
        <translation>已新增備用磁碟</translation>
    </message>
    <message>
        <source>A spare disk is deleted</source>
        <translation>已刪除備用磁碟</translation>
    </message>
    <message>
        <source>Select event(s) for notification:</source>
        <translation>選擇要通知的事件：</translation>
    </message>
    <message>
        <source>Select all events</source>
        <translation>選擇全部事件</translation>
    </message>
    <message>
        <source>Clear all events</source>
        <translation>取消選擇全部事件</translation>
    </message>
    <message>
        <source>Send Mail &amp;Test</source>
        <translation>傳送測試郵件(&amp;T)</translation>
    </message>
    <message>
        <source>Send a mail to the specified recipient(s) for testing...</source>
        <translation>向指定的收件者傳送測試郵件……</translation>
    </message>
    <message>
        <source>&amp;Load From Profile</source>
        <translation>從設定檔載入(&amp;L)</translation>
    </message>
    <message>
        <source>Load the mail settings from a profile...</source>
        <translation>從設定檔載入郵件設定……</translation>
    </message>
    <message>
        <source>&amp;Save To Profile</source>
        <translation>儲存至設定檔(&amp;S)</translation>
    </message>
    <message>
        <source>Save the mail settings to a profile...</source>
        <translation>將郵件設定儲存至設定檔……</translation>
    </message>
    <message>
        <source>Apply the specified e-mail notification settings and event settings...</source>
        <translation>套用指定的電子郵件通知設定與事件設定……</translation>
    </message>
    <message>
        <source>Cancel the specified e-mail notification settings and event settings...</source>
        <translation>取消指定的電子郵件通知設定與事件設定……</translation>
    </message>
    <message>
        <source>Fail to write the profile!</source>
        <translation>無法寫入設定檔！</translation>
    </message>
    <message>
        <source>Fail to open the profile!</source>
        <translation>無法開啟設定檔！</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>設定檔</translation>
    </message>
    <message>
        <source>The SMTP server name is empty. Please enter the SMTP server name.</source>
        <translation>SMTP 伺服器名稱為空白。請輸入 SMTP 伺服器名稱。</translation>
    </message>
    <message>
        <source>The SMTP server port number is empty. Please enter the SMTP port number.</source>
        <translation>SMTP 伺服器連接埠號碼為空白。請輸入 SMTP 連接埠號碼。</translation>
    </message>
    <message>
        <source>The sender is empty. Please enter the sender.</source>
        <translation>寄件者為空白。請輸入寄件者。</translation>
    </message>
    <message>
        <source>The recipient is empty. Please enter the recipient(s).</source>
        <translation>收件者為空白。請輸入收件者。</translation>
    </message>
    <message>
        <source>Apply the email notification and event settings successfully.</source>
        <translation>已成功套用電子郵件通知與事件設定。</translation>
    </message>
    <message>
        <source>Load the mail settings from the profile</source>
        <translation>從設定檔載入郵件設定</translation>
    </message>
    <message>
        <source>Save the mail settings to the profile</source>
        <translation>將郵件設定儲存至設定檔</translation>
    </message>
    <message>
        <source>It has sent a test mail to the specified recipient(s) already.</source>
        <translation>已向指定的收件者傳送測試郵件。</translation>
    </message>
</context>
<context>
    <name>EventLogPage</name>
    <message>
        <source>No.</source>
        <translation>編號</translation>
    </message>
    <message>
        <source>Issued Module</source>
        <translation>事件來源</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期時間</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>類型</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>訊息</translation>
    </message>
    <message>
        <source>&amp;Save To File</source>
        <translation>儲存至檔案(&amp;S)</translation>
    </message>
    <message>
        <source>Save the event logs to a file...</source>
        <translation>將事件記錄儲存至檔案……</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>清除(&amp;C)</translation>
    </message>
    <message>
        <source>Clear all the event logs...</source>
        <translation>清除所有事件記錄……</translation>
    </message>
    <message>
        <source>No event logs!</source>
        <translation>沒有事件記錄！</translation>
    </message>
    <message>
        <source>Save the event logs to a file</source>
        <translation>將事件記錄儲存至檔案</translation>
    </message>
    <message>
        <source>Log file</source>
        <translation>記錄檔</translation>
    </message>
    <message>
        <source>Fail to save the event logs!</source>
        <translation>無法儲存事件記錄！</translation>
    </message>
    <message>
        <source>Pressing &lt;Clear&gt; button will result in all previous event logs being deleted permanently.
Do you want to continue it?</source>
        <translation>按下「清除」按鈕將永久刪除先前的所有事件記錄。
是否繼續？</translation>
    </message>
    <message>
        <source>The event log file could not be deleted (%1).
Its events will be shown again at the next start.</source>
        <translation>無法刪除事件記錄檔（%1）。
下次啟動時將再次顯示其中的事件。</translation>
    </message>
</context>
<context>
    <name>FirmwarePage</name>
    <message>
        <source>Update the firmware successfully! Please shutdown the system and then restart it to take effect!</source>
        <translation>韌體更新成功！請關閉系統後重新啟動，使其生效！</translation>
    </message>
    <message>
        <source>Fail to read the firmware file!</source>
        <translation>無法讀取韌體檔案！</translation>
    </message>
    <message>
        <source>Fail to open the firmware file!</source>
        <translation>無法開啟韌體檔案！</translation>
    </message>
    <message>
        <source>Incorrect vendor id! Fail to update the firmware!</source>
        <translation>供應商 ID 不正確！韌體更新失敗！</translation>
    </message>
    <message>
        <source>Incorrect chip id! Fail to update the firmware!</source>
        <translation>晶片 ID 不正確！韌體更新失敗！</translation>
    </message>
    <message>
        <source>Incorrect header id! Fail to update the firmware!</source>
        <translation>檔頭 ID 不正確！韌體更新失敗！</translation>
    </message>
    <message>
        <source>Incorrect product id! Fail to update the firmware!</source>
        <translation>產品 ID 不正確！韌體更新失敗！</translation>
    </message>
    <message>
        <source>Incorrect chip version! Fail to update the firmware!</source>
        <translation>晶片版本不正確！韌體更新失敗！</translation>
    </message>
    <message>
        <source>Incorrect binary format! Fail to update the firmware!</source>
        <translation>二進位格式不正確！韌體更新失敗！</translation>
    </message>
    <message>
        <source>Incorrect product name! Fail to update the firmware!</source>
        <translation>產品名稱不正確！韌體更新失敗！</translation>
    </message>
    <message>
        <source>Incorrect manufacturer name! Fail to update the firmware!</source>
        <translation>製造商名稱不正確！韌體更新失敗！</translation>
    </message>
    <message>
        <source>Incorrect file checksum! Fail to update the firmware!</source>
        <translation>檔案總和檢查碼不正確！韌體更新失敗！</translation>
    </message>
    <message>
        <source>Incorrect interface! Fail to update the firmware!</source>
        <translation>介面不正確！韌體更新失敗！</translation>
    </message>
    <message>
        <source>Incorrect commands! Fail to update the firmware!</source>
        <translation>命令不正確！韌體更新失敗！</translation>
    </message>
    <message>
        <source>Fail to erase the flash!</source>
        <translation>無法抹除快閃記憶體！</translation>
    </message>
    <message>
        <source>Fail to read the flash!</source>
        <translation>無法讀取快閃記憶體！</translation>
    </message>
    <message>
        <source>Fail to write the flash!</source>
        <translation>無法寫入快閃記憶體！</translation>
    </message>
    <message>
        <source>Incorrect RAID IC type! Fail to update the flash!</source>
        <translation>RAID IC 類型不正確！快閃記憶體更新失敗！</translation>
    </message>
    <message>
        <source>Fail to verify the flash!</source>
        <translation>無法驗證快閃記憶體！</translation>
    </message>
    <message>
        <source>Unknown error! Fail to update the firmware!</source>
        <translation>未知的錯誤！韌體更新失敗！</translation>
    </message>
    <message>
        <source>Please update the firmware again!</source>
        <translation>請再次更新韌體！</translation>
    </message>
    <message>
        <source>Please don&apos;t restart the system unless you update the firmware successfully!</source>
        <translation>在韌體更新成功之前，請不要重新啟動系統！</translation>
    </message>
    <message>
        <source>Select Firmware:</source>
        <translation>選擇韌體：</translation>
    </message>
    <message>
        <source>&amp;Browse</source>
        <translation>瀏覽(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Update</source>
        <translation>更新(&amp;U)</translation>
    </message>
    <message>
        <source>No Firmware Information</source>
        <translation>沒有韌體資訊</translation>
    </message>
    <message>
        <source>Product Name</source>
        <translation>產品名稱</translation>
    </message>
    <message>
        <source>Firmware Version</source>
        <translation>韌體版本</translation>
    </message>
    <message>
        <source>Manufacturer</source>
        <translation>製造商</translation>
    </message>
    <message>
        <source>Flash Number</source>
        <translation>快閃記憶體數量</translation>
    </message>
    <message>
        <source>Select firmware file</source>
        <translation>選擇韌體檔案</translation>
    </message>
    <message>
        <source>binary file</source>
        <translation>二進位檔案</translation>
    </message>
    <message>
        <source>Firmware Update</source>
        <translation>韌體更新</translation>
    </message>
    <message>
        <source>The product name in the specified firmware binary file is mismatched with the controller firmware.
Do you want to continue it?</source>
        <translation>指定的韌體二進位檔案中的產品名稱與控制器韌體不一致。
是否繼續？</translation>
    </message>
    <message>
        <source>The previous firmware update has not finished yet.
Please do it again when the previous firmware update has finished.</source>
        <translation>上一次韌體更新尚未完成。
請在上一次韌體更新完成後再執行。</translation>
    </message>
    <message>
        <source>No firmware file is selected. Please select a firmware file for update.</source>
        <translation>未選擇韌體檔案。請選擇要更新的韌體檔案。</translation>
    </message>
</context>
<context>
    <name>KVRaidMgrDlg</name>
    <message>
        <source>Minimize window</source>
        <translation>最小化視窗</translation>
    </message>
    <message>
        <source>Close window</source>
        <translation>關閉視窗</translation>
    </message>
    <message>
        <source>Turn off the buzzer</source>
        <translation>關閉蜂鳴器</translation>
    </message>
    <message>
        <source>Basic mode</source>
        <translation>基本模式</translation>
    </message>
    <message>
        <source>Advanced mode</source>
        <translation>進階模式</translation>
    </message>
    <message>
        <source>&amp;Open window</source>
        <translation>開啟視窗(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Close window</source>
        <translation>關閉視窗(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>結束(&amp;Q)</translation>
    </message>
    <message>
        <source>About %1 ...</source>
        <comment>tool tip; %1 is the product name</comment>
        <translation>關於 %1……</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>rebuild strip: RAID state, then RAID level</comment>
        <translation>%2 %1</translation>
    </message>
    <message>
        <source>Controller%1, P%2</source>
        <comment>rebuild strip: controller number, then RAID number</comment>
        <translation>控制器 %1，P%2</translation>
    </message>
    <message>
        <source>Disk%1 (%2%)</source>
        <comment>rebuild strip: disk number, then percentage</comment>
        <translation>磁碟 %1（%2%）</translation>
    </message>
    <message>
        <source>&amp;About %1</source>
        <comment>tray menu; %1 is the product name</comment>
        <translation>關於 %1(&amp;A)</translation>
    </message>
</context>
<context>
    <name>ProgressMessage</name>
    <message>
        <source>Doing RAID Configuration need some time. Please wait...</source>
        <translation>RAID 組態作業需要一些時間，請稍候……</translation>
    </message>
    <message>
        <source>RAID Configuration fail! Please retry it.</source>
        <translation>RAID 組態作業失敗！請重試。</translation>
    </message>
    <message>
        <source>The host controller doesn&apos;t detect the device change. Please reboot the system to make the RAID configuration take effect.
Do you want to reboot the system now?</source>
        <translation>主機控制器未偵測到裝置變更。請重新啟動系統，讓 RAID 組態生效。
是否要立即重新啟動系統？</translation>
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
        <translation>屬性名稱</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>目前值</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>臨界值</translation>
    </message>
    <message>
        <source>Worst</source>
        <translation>最差值</translation>
    </message>
    <message>
        <source>No SMART info for the controller</source>
        <translation>控制器無 SMART 資訊</translation>
    </message>
    <message>
        <source>No SMART info for this RAID</source>
        <translation>此 RAID 無 SMART 資訊</translation>
    </message>
    <message>
        <source>No SMART info for this disk</source>
        <translation>此磁碟無 SMART 資訊</translation>
    </message>
</context>
<context>
    <name>RaidDiskPage</name>
    <message>
        <source>Information</source>
        <translation>資訊</translation>
    </message>
    <message>
        <source>Press this button to identify the disk.</source>
        <translation>按此按鈕可識別磁碟。</translation>
    </message>
    <message>
        <source>Model Name</source>
        <translation>型號</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>序號</translation>
    </message>
    <message>
        <source>Firmware Version</source>
        <translation>韌體版本</translation>
    </message>
    <message>
        <source>Capacity</source>
        <translation>容量</translation>
    </message>
    <message>
        <source>Unreleased Capacity</source>
        <translation>未配置容量</translation>
    </message>
    <message>
        <source>RAID Level</source>
        <translation>RAID 等級</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>狀態</translation>
    </message>
    <message>
        <source>Plugged Member(s)</source>
        <translation>已插入的成員</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>進階</translation>
    </message>
    <message>
        <source>Please press this item to browse the advanced information.</source>
        <translation>按此項目可瀏覽進階資訊。</translation>
    </message>
    <message>
        <source>Controller Information</source>
        <translation>控制器資訊</translation>
    </message>
    <message>
        <source>Press this button to identify the controller.</source>
        <translation>按此按鈕可識別控制器。</translation>
    </message>
    <message>
        <source>RAID Information</source>
        <translation>RAID 資訊</translation>
    </message>
    <message>
        <source>Press this button to identify the RAID disk(s).</source>
        <translation>按此按鈕可識別 RAID 磁碟。</translation>
    </message>
    <message>
        <source>Disk Information</source>
        <translation>磁碟資訊</translation>
    </message>
    <message>
        <source>No disks or RAID could be identified!</source>
        <translation>沒有可識別的磁碟或 RAID！</translation>
    </message>
    <message>
        <source>No disks or RAID!</source>
        <translation>沒有磁碟或 RAID！</translation>
    </message>
</context>
<context>
    <name>RaidMiscSettingPage</name>
    <message>
        <source>RAID Stand-by Timer Settings</source>
        <translation>RAID 待機計時器設定</translation>
    </message>
    <message>
        <source>Please enter a value between 0 and 10922 (minutes):</source>
        <translation>請輸入 0 到 10922 之間的值（分鐘）：</translation>
    </message>
    <message>
        <source> minute(s)</source>
        <translation> 分鐘</translation>
    </message>
    <message>
        <source>After idling for the specified minutes, the RAID disks will enter into the stand-by mode.</source>
        <translation>閒置達到指定的分鐘數後，RAID 磁碟將進入待機模式。</translation>
    </message>
    <message>
        <source>RAID Rebuild Priority Settings</source>
        <translation>RAID 重建優先順序設定</translation>
    </message>
    <message>
        <source>Please select a value from the slider:</source>
        <translation>請用滑桿選擇一個值：</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>低</translation>
    </message>
    <message>
        <source>High</source>
        <translation>高</translation>
    </message>
    <message>
        <source>The higher the RAID rebuild priority, the more quickly the rebuild process finishes.</source>
        <translation>RAID 重建優先順序越高，重建過程完成得越快。</translation>
    </message>
    <message>
        <source>Apply the specified RAID settings...</source>
        <translation>套用指定的 RAID 設定……</translation>
    </message>
    <message>
        <source>Cancel the specified RAID settings...</source>
        <translation>取消指定的 RAID 設定……</translation>
    </message>
    <message>
        <source>No RAID is selected!</source>
        <translation>未選擇 RAID！</translation>
    </message>
    <message>
        <source>The previous Raid settings process has not finished yet.
Please do it again when the previous Raid settings process has finished.</source>
        <translation>上一次 RAID 設定尚未完成。
請在上一次 RAID 設定完成後再執行。</translation>
    </message>
    <message>
        <source>No update! Nothing is done!</source>
        <translation>沒有變更！未執行任何操作！</translation>
    </message>
    <message>
        <source>Apply the RAID standby timer settings successfully.</source>
        <translation>已成功套用 RAID 待機計時器設定。</translation>
    </message>
    <message>
        <source>Fail to apply the RAID standby timer settings!</source>
        <translation>無法套用 RAID 待機計時器設定！</translation>
    </message>
    <message>
        <source>Apply the RAID rebuild priority settings successfully.</source>
        <translation>已成功套用 RAID 重建優先順序設定。</translation>
    </message>
    <message>
        <source>Fail to apply the RAID rebuild priority settings!</source>
        <translation>無法套用 RAID 重建優先順序設定！</translation>
    </message>
</context>
<context>
    <name>SetupEngine</name>
    <message>
        <source>Fail to write %1!
%2</source>
        <translation>無法寫入 %1！
%2</translation>
    </message>
    <message>
        <source>Fail to start %1!</source>
        <translation>無法啟動 %1！</translation>
    </message>
    <message>
        <source>The folder %1 is a symbolic link; the setup leaves it alone.</source>
        <translation>資料夾 %1 是符號連結，安裝程式不會變更它。</translation>
    </message>
    <message>
        <source>Fail to create the folder %1!</source>
        <translation>無法建立資料夾 %1！</translation>
    </message>
    <message>
        <source>Fail to copy %1!</source>
        <translation>無法複製 %1！</translation>
    </message>
    <message>
        <source>Fail to write the Run registry key!</source>
        <translation>無法寫入 Run 登錄機碼！</translation>
    </message>
    <message>
        <source>Fail to create the registry key %1!
%2</source>
        <translation>無法建立登錄機碼 %1！
%2</translation>
    </message>
    <message>
        <source>Fail to write the UninstallString registry key!</source>
        <translation>無法寫入 UninstallString 登錄機碼！</translation>
    </message>
    <message>
        <source>Fail to write the DisplayName registry key!</source>
        <translation>無法寫入 DisplayName 登錄機碼！</translation>
    </message>
    <message>
        <source>Fail to write the DisplayIcon registry key!</source>
        <translation>無法寫入 DisplayIcon 登錄機碼！</translation>
    </message>
    <message>
        <source>Fail to write the DisplayVersion registry key!</source>
        <translation>無法寫入 DisplayVersion 登錄機碼！</translation>
    </message>
    <message>
        <source>Fail to remove the registry key %1!
%2</source>
        <translation>無法刪除登錄機碼 %1！
%2</translation>
    </message>
    <message>
        <source>Fail to remove the Run registry key!
%1</source>
        <translation>無法刪除 Run 登錄機碼！
%1</translation>
    </message>
    <message>
        <source>Fail to install the service!</source>
        <translation>無法安裝服務！</translation>
    </message>
    <message>
        <source>Fail to remove the installed files!</source>
        <translation>無法刪除已安裝的檔案！</translation>
    </message>
    <message>
        <source>The package is incomplete: %1 is missing or is not a regular file that can be read. Nothing was installed.</source>
        <translation>安裝套件不完整：%1 不存在，或不是可讀取的一般檔案。未安裝任何內容。</translation>
    </message>
    <message>
        <source>Fail to remove %1!</source>
        <translation>無法刪除 %1！</translation>
    </message>
    <message>
        <source>The removal of %1 as %2 did not run to its end.</source>
        <translation>以 %2 身分解除安裝 %1 的作業未能完成。</translation>
    </message>
    <message>
        <source>Nothing was removed: %1 cannot change the installation %2 or the settings store %3.</source>
        <translation>未刪除任何內容：%1 無法變更安裝 %2 或設定存放區 %3。</translation>
    </message>
    <message>
        <source>Nothing was removed: the setup cannot act as %1 to look at that user&apos;s installation %2.</source>
        <translation>未刪除任何內容：安裝程式無法以 %1 身分執行，因此無法檢視該使用者的安裝 %2。</translation>
    </message>
    <message>
        <source>Nothing was removed: %1 is not a registered installation. The installation of %2 registered in %3 is %4.</source>
        <translation>未刪除任何內容：%1 不是已登錄的安裝。在 %3 中登錄的 %2 安裝是 %4。</translation>
    </message>
    <message>
        <source>Nothing was removed: %1 is not a registered installation. No installation of %2 is registered in %3.</source>
        <translation>未刪除任何內容：%1 不是已登錄的安裝。%3 中沒有登錄 %2 的安裝。</translation>
    </message>
    <message>
        <source>The installation folder &quot;%1&quot; is not a full path.</source>
        <translation>安裝資料夾「%1」不是完整路徑。</translation>
    </message>
    <message>
        <source>Uninstall %1</source>
        <translation>解除安裝 %1</translation>
    </message>
    <message>
        <source>No language file of the setup program can be read beside %1.</source>
        <translation>無法讀取 %1 旁邊的安裝程式語言檔。</translation>
    </message>
    <message>
        <source>Error loading bitmap</source>
        <translation>載入點陣圖時發生錯誤。</translation>
    </message>
    <message>
        <source>The wizard needs a display; &quot;%1 s&quot; installs without one.</source>
        <translation>精靈需要顯示器；「%1 s」可在沒有顯示器的情況下安裝。</translation>
    </message>
    <message>
        <source>This installation was made for all users; remove it as root, for example with sudo.</source>
        <translation>此安裝適用於所有使用者；請以 root 身分解除安裝，例如使用 sudo。</translation>
    </message>
    <message>
        <source>No installation was found in %1.</source>
        <translation>在 %1 中找不到安裝。</translation>
    </message>
    <message>
        <source>The value &quot;%2&quot; of %1 in setup.ini cannot be used: it must not be empty or &quot;.&quot;, or hold &quot;/&quot;, &quot;\&quot;, &quot;..&quot;, &quot;%&quot;, a quote, a backquote or a control character.</source>
        <translation>setup.ini 中 %1 的值「%2」無法使用：不可為空或為「.」，也不可包含「/」、「\」、「..」、「%」、引號、反引號或控制字元。</translation>
    </message>
    <message>
        <source>The value &quot;%2&quot; of %1 in setup.ini cannot be used: it must not be empty or &quot;.&quot;, or hold &quot;/&quot;, &quot;..&quot;, a quote, a backquote or a control character.</source>
        <translation>setup.ini 中 %1 的值「%2」無法使用：不可為空或為「.」，也不可包含「/」、「..」、引號、反引號或控制字元。</translation>
    </message>
    <message>
        <source>The value of %1 in setup.ini is too long for a file name: %2 bytes, at most %3.</source>
        <translation>setup.ini 中 %1 的值作為檔案名稱太長：%2 位元組，最多 %3 位元組。</translation>
    </message>
    <message>
        <source>The installation folder &quot;%1&quot; cannot be used: menus and autostart cannot start a program from a folder whose path holds &quot;%&quot;.</source>
        <translation>安裝資料夾「%1」無法使用：選單和自動啟動無法從路徑含有「%」的資料夾啟動程式。</translation>
    </message>
    <message>
        <source>The desktop entry was skipped: the folder %1 holds the menu or autostart entries.</source>
        <translation>已略過桌面項目：資料夾 %1 存放選單或自動啟動項目。</translation>
    </message>
    <message>
        <source>The desktop entry was skipped: %1 cannot write the folder %2.</source>
        <translation>已略過桌面項目：%1 無法寫入資料夾 %2。</translation>
    </message>
    <message>
        <source>The manager %1 is still running and could not be closed. Close it, then try again.</source>
        <translation>管理程式 %1 仍在執行，無法將其關閉。請關閉它後再試一次。</translation>
    </message>
    <message>
        <source>The wizard cannot open the display %1; &quot;%2 s&quot; installs without one.</source>
        <translation>精靈無法開啟顯示器 %1；「%2 s」可在沒有顯示器的情況下安裝。</translation>
    </message>
    <message>
        <source>Another installation or removal is changing the settings store %1; nothing was changed. Try again once it has ended.</source>
        <translation>另一個安裝或解除安裝正在變更設定存放區 %1；未變更任何內容。請在其結束後再試一次。</translation>
    </message>
    <message>
        <source>The settings store %1 cannot be locked: %2</source>
        <translation>無法鎖定設定存放區 %1：%2</translation>
    </message>
    <message>
        <source>Fail to write the %1 registry key!</source>
        <translation>無法寫入 %1 登錄機碼！</translation>
    </message>
    <message>
        <source>The wizard cannot start the display platform %1: it has no screen; &quot;%2 s&quot; installs without one.</source>
        <translation>精靈無法啟動顯示平台 %1：它沒有螢幕；「%2 s」可在沒有顯示器的情況下安裝。</translation>
    </message>
    <message>
        <source>The settings store %1 is not used: other users may write the folder %2. Nothing was changed.</source>
        <translation>未使用設定存放區 %1：其他使用者可以寫入資料夾 %2。未變更任何內容。</translation>
    </message>
    <message>
        <source>The removal wizard cannot start the display platform %1: it has no screen.</source>
        <translation>解除安裝精靈無法啟動顯示平台 %1：它沒有螢幕。</translation>
    </message>
    <message>
        <source>The removal wizard cannot open the display %1.</source>
        <translation>解除安裝精靈無法開啟顯示器 %1。</translation>
    </message>
    <message>
        <source>The removal wizard needs a display.</source>
        <translation>解除安裝精靈需要顯示器。</translation>
    </message>
    <message>
        <source>Another copy of the setup program is already running; this one ends without changing anything.</source>
        <translation>安裝程式的另一個副本已在執行；此副本不做任何變更即結束。</translation>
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
        <translation>屬性名稱</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>目前值</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>臨界值</translation>
    </message>
    <message>
        <source>Worst</source>
        <translation>最差值</translation>
    </message>
</context>
<context>
    <name>Smtp</name>
    <message>
        <source>The mail was not sent: the sender or a recipient address holds a line break, a control character, an angle bracket or a character outside ASCII.</source>
        <translation>郵件未傳送：寄件者或收件者位址中含有換行字元、控制字元、角括號或非 ASCII 字元。</translation>
    </message>
    <message>
        <source>The mail was not sent: the subject holds a line break or a control character.</source>
        <translation>郵件未傳送：主旨中含有換行字元或控制字元。</translation>
    </message>
    <message>
        <source>The mail was not sent: no recipient is given.</source>
        <translation>郵件未傳送：未指定收件者。</translation>
    </message>
    <message>
        <source>The mail was not sent: the user name or password holds a line break or a control character.</source>
        <translation>郵件未傳送：使用者名稱或密碼中含有換行字元或控制字元。</translation>
    </message>
    <message>
        <source>The %1 server %2 sent a reply that is too long.</source>
        <translation>%1 伺服器 %2 傳回的回應過長。</translation>
    </message>
    <message>
        <source>Malformed reply from %1 server %2:

%3</source>
        <translation>%1 伺服器 %2 傳回了格式錯誤的回應：

%3</translation>
    </message>
    <message>
        <source>The SMTP server %1 offers no encryption, so the user name and password were not sent.</source>
        <translation>SMTP 伺服器 %1 不提供加密，因此未傳送使用者名稱和密碼。</translation>
    </message>
    <message>
        <source>The POP server %1 offers no encryption, so the password was not sent.</source>
        <translation>POP 伺服器 %1 不提供加密，因此未傳送密碼。</translation>
    </message>
    <message>
        <source>The certificate of the %1 server %2 is not trusted:

%3</source>
        <translation>%1 伺服器 %2 的憑證不受信任：

%3</translation>
    </message>
    <message>
        <source>No encrypted connection to the %1 server %2 could be set up:

%3</source>
        <translation>無法與 %1 伺服器 %2 建立加密連線：

%3</translation>
    </message>
    <message>
        <source>Cannot connect to the %1 server %2:

%3</source>
        <translation>無法連線到 %1 伺服器 %2：

%3</translation>
    </message>
    <message>
        <source>The connection to the %1 server %2 was lost:

%3</source>
        <translation>與 %1 伺服器 %2 的連線已中斷：

%3</translation>
    </message>
    <message>
        <source>The %1 server %2 did not answer in time.</source>
        <translation>%1 伺服器 %2 未在時限內回應。</translation>
    </message>
    <message>
        <source>Unexpected reply from SMTP server:

</source>
        <translation>SMTP 伺服器傳回了非預期的回應：

</translation>
    </message>
    <message>
        <source>Unexpected reply from POP server:

</source>
        <translation>POP 伺服器傳回了非預期的回應：

</translation>
    </message>
    <message>
        <source>EMail Notification</source>
        <translation>電子郵件通知</translation>
    </message>
    <message>
        <source>The mail was not sent: the address %1 is too long for a header line of a mail (at most %2 characters).</source>
        <translation>郵件未傳送：位址 %1 太長，一行郵件標頭放不下（最多 %2 個字元）。</translation>
    </message>
</context>
<context>
    <name>SysInfoPage</name>
    <message>
        <source>No System Information</source>
        <translation>無系統資訊</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>溫度</translation>
    </message>
    <message>
        <source>Fan Speed</source>
        <translation>風扇轉速</translation>
    </message>
    <message>
        <source>Voltage</source>
        <translation>電壓</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>Abnormal</source>
        <translation>異常</translation>
    </message>
</context>
<context>
    <name>SystemInfoWindow</name>
    <message>
        <source>No System Information</source>
        <translation>無系統資訊</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>溫度</translation>
    </message>
    <message>
        <source>Fan Speed</source>
        <translation>風扇轉速</translation>
    </message>
    <message>
        <source>Voltage</source>
        <translation>電壓</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>Abnormal</source>
        <translation>異常</translation>
    </message>
</context>
</TS>
