<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>AboutWindow</name>
    <message>
        <location filename="../../shell/about_window.cpp" line="+49"/>
        <source>OK button</source>
        <translation>OK ボタン</translation>
    </message>
</context>
<context>
    <name>CKVRaidAPI</name>
    <message>
        <location filename="../../shell/shared_texts.cpp" line="+8"/>
        <source>Disk</source>
        <translation>ディスク</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Controller</source>
        <translation>コントローラー</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Port</source>
        <translation>ポート</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Unreleased</source>
        <translation>未割り当て</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Information</source>
        <translation>情報</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Configuration</source>
        <translation>構成</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Version</source>
        <translation>バージョン</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Copyright (C) 2010-2026</source>
        <translation>Copyright (C) 2010-2026</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>RAID and Disk Information</source>
        <translation>RAID とディスクの情報</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Event Log Viewer</source>
        <translation>イベント ログ ビューアー</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Basic RAID Configuration</source>
        <translation>RAID の基本構成</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SMART Information</source>
        <translation>SMART 情報</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Email Notification and Event Settings</source>
        <translation>メール通知とイベントの設定</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Advanced RAID Configuration</source>
        <translation>RAID の詳細構成</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Firmware Information</source>
        <translation>ファームウェア情報</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>System Information</source>
        <translation>システム情報</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No Controller</source>
        <translation>コントローラーがありません</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Configure RAID</source>
        <translation>RAID の構成</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Support Password</source>
        <translation>パスワードを使用する</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>New Volume</source>
        <translation>新しいボリューム</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No RAID!</source>
        <translation>RAID がありません!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Spare</source>
        <translation>スペア</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>One button Backup Settings</source>
        <translation>ワンボタン バックアップの設定</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bad</source>
        <translation>不良</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Source</source>
        <translation>ソース</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Target</source>
        <translation>ターゲット</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All rights reserved.</source>
        <translation>All rights reserved.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>RAID Settings</source>
        <translation>RAID の設定</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Key Management</source>
        <translation>キー管理</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&amp;Apply</source>
        <translation>適用(&amp;A)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Cancel</source>
        <translation>キャンセル(&amp;C)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OK button</source>
        <translation>OK ボタン</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Apply the specified RAID configuration...</source>
        <translation>指定した RAID 構成を適用します...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel the specified RAID configuration...</source>
        <translation>指定した RAID 構成を取り消します...</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The previous RAID Configuration has not finished yet.
Please do it again when the previous RAID Configuration has finished.</source>
        <translation>前回の RAID 構成がまだ終わっていません。
前回の RAID 構成が終わってから、もう一度実行してください。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The deleted RAID(s) have the password.
You could NOT uncheck it and should enter the password.</source>
        <translation>削除する RAID にはパスワードが設定されています。
チェックを外すことはできません。パスワードを入力してください。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Please enter the following characters for the password.</source>
        <translation>パスワードには次の文字を使用してください。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Please enter the password of the deleted RAID(s) before doing the RAID configuration.</source>
        <translation>RAID を構成する前に、削除する RAID のパスワードを入力してください。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The password is wrong. Please enter the correct password for the deleted RAID(s).</source>
        <translation>パスワードが正しくありません。削除する RAID の正しいパスワードを入力してください。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The password is too long. Please enter at most 8 characters for the password.</source>
        <translation>パスワードが長すぎます。パスワードは 8 文字以内で入力してください。</translation>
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
        <translation>すべての RAID を削除</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Broken</source>
        <translation>故障</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Degraded</source>
        <translation>縮退</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Rebuilding</source>
        <translation>再構築中</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Normal</source>
        <translation>正常</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Expansion</source>
        <translation>拡張中</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Backup</source>
        <translation>バックアップ</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>No.</source>
        <translation>番号</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Raid Name</source>
        <translation>RAID 名</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Raid Level</source>
        <translation>RAID レベル</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Capacity</source>
        <translation>容量</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Disk No.</source>
        <translation>ディスク番号</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Info</source>
        <translation>情報</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Raw Read Error Rate</source>
        <translation>リード エラー レート</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Spin up Time</source>
        <translation>スピンアップ時間</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Start/Stop Count</source>
        <translation>開始/停止回数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Reallocated sectors Count</source>
        <translation>代替処理済みのセクター数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Seek Error Rate</source>
        <translation>シーク エラー レート</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Power-On Hours</source>
        <translation>使用時間</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Spin Retry Count</source>
        <translation>スピンアップ再試行回数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Device Power Cycle Count</source>
        <translation>電源投入回数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Airflow Temperature</source>
        <translation>吸気温度</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Temperature</source>
        <translation>温度</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Hardware ECC recovered</source>
        <translation>ハードウェア ECC 訂正</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Current Pending Sector Count</source>
        <translation>代替処理保留中のセクター数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Uncorrectable Sector Count</source>
        <translation>回復不能セクター数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>UltraDMA CRC Error Count</source>
        <translation>UltraDMA CRC エラー数</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Write Error Rate (Multi Zone Error Rate)</source>
        <translation>書き込みエラー レート (マルチゾーン エラー レート)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Data Address Mark Errors</source>
        <translation>データ アドレス マーク エラー</translation>
    </message>
    <message>
        <location filename="../../controller/api_event_text.cpp" line="+14"/>
        <source>A member disk is plugged in.</source>
        <translation>メンバー ディスクが接続されました。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>A member disk is unplugged.</source>
        <translation>メンバー ディスクが取り外されました。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The disk is plugged in.</source>
        <translation>ディスクが接続されました。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The disk is unplugged.</source>
        <translation>ディスクが取り外されました。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source> is in NORMAL state.</source>
        <translation> は正常 (NORMAL) 状態です。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source> is in DEGRADED state.</source>
        <translation> は縮退 (DEGRADED) 状態です。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source> is in BROKEN state.</source>
        <translation> は破損 (BROKEN) 状態です。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source> is in REBUILDING state.</source>
        <translation> は再構築中 (REBUILDING) です。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source> is in Backup state.</source>
        <translation> はバックアップ状態です。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source> has been rebuilt successfully.</source>
        <translation> の再構築が完了しました。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source> is created.</source>
        <translation> が作成されました。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source> is deleted.</source>
        <translation> が削除されました。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The rebuilding process is suspended.</source>
        <translation>再構築処理は中断されました。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The voltage is abnormal.</source>
        <translation>電圧が異常です。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The fan speed is abnormal.</source>
        <translation>ファンの回転数が異常です。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The temperature is abnormal.</source>
        <translation>温度が異常です。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>has added a spare disk.</source>
        <translation>にスペア ディスクが追加されました。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The spare disk is deleted.</source>
        <translation>スペア ディスクが削除されました。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>This disk has the following error(s):</source>
        <translation>このディスクには次のエラーがあります:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Access Disk Signature Error</source>
        <translation>ディスク署名のアクセス エラー</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Initialize RAID Info Sector Error</source>
        <translation>RAID 情報セクターの初期化エラー</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PIO Read Error</source>
        <translation>PIO 読み取りエラー</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PIO Write Error</source>
        <translation>PIO 書き込みエラー</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Read Disk Log Error</source>
        <translation>ディスク ログの読み取りエラー</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Read Disk SMART Info Error</source>
        <translation>ディスク SMART 情報の読み取りエラー</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Disk Damage Error</source>
        <translation>ディスク損傷エラー</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bad Sector Error</source>
        <translation>不良セクター エラー</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Page 0 is NULL Member</source>
        <translation>ページ 0 のメンバーがありません</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Page 1 is NULL Member</source>
        <translation>ページ 1 のメンバーがありません</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Page 0 Damage Error</source>
        <translation>ページ 0 の損傷エラー</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Page 1 Damage Error</source>
        <translation>ページ 1 の損傷エラー</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Access Page 0 RAID Info Sector Error</source>
        <translation>ページ 0 の RAID 情報セクターのアクセス エラー</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Access Page 1 RAID Info Sector Error</source>
        <translation>ページ 1 の RAID 情報セクターのアクセス エラー</translation>
    </message>
</context>
<context>
    <name>KVRaidMgrDlg</name>
    <message>
        <location filename="../../shell/kvraid_mgr_dlg.cpp" line="+203"/>
        <source>Minimize window</source>
        <translation>ウィンドウを最小化</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Close window</source>
        <translation>ウィンドウを閉じる</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>About</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Turn off the buzzer</source>
        <translation>ブザーを止める</translation>
    </message>
    <message>
        <location line="+121"/>
        <source>Basic mode</source>
        <translation>基本モード</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Advanced mode</source>
        <translation>詳細モード</translation>
    </message>
    <message>
        <location filename="../../shell/main_window_tray.cpp" line="+19"/>
        <source>&amp;About</source>
        <translation>バージョン情報(&amp;A)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Open window</source>
        <translation>ウィンドウを開く(&amp;O)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Close window</source>
        <translation>ウィンドウを閉じる(&amp;C)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Quit</source>
        <translation>終了(&amp;Q)</translation>
    </message>
</context>
<context>
    <name>ProgressMessage</name>
    <message>
        <location filename="../../shell/progress_message.cpp" line="+97"/>
        <source>Doing RAID Configuration need some time. Please wait...</source>
        <translation>RAID の構成には時間がかかります。しばらくお待ちください...</translation>
    </message>
    <message>
        <location line="+116"/>
        <source>RAID Configuration fail! Please retry it.</source>
        <translation>RAID の構成に失敗しました。もう一度実行してください。</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>The host controller doesn&apos;t detect the device change. Please reboot the system to make the RAID configuration take effect.
Do you want to reboot the system now?</source>
        <translation>ホスト コントローラーがデバイスの変更を検出していません。RAID 構成を有効にするには、システムを再起動してください。
今すぐシステムを再起動しますか?</translation>
    </message>
</context>
<context>
    <name>Smtp</name>
    <message>
        <location filename="../../notification/smtp.cpp" line="+162"/>
        <source>The mail was not sent: the sender or a recipient address holds a line break, a control character, an angle bracket or a character outside ASCII.</source>
        <translation>メールは送信されませんでした。送信者または宛先のアドレスに、改行、制御文字、山かっこ、または ASCII 以外の文字が含まれています。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The mail was not sent: the subject holds a line break or a control character.</source>
        <translation>メールは送信されませんでした。件名に改行または制御文字が含まれています。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The mail was not sent: no recipient is given.</source>
        <translation>メールは送信されませんでした。宛先が指定されていません。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The mail was not sent: the user name or password holds a line break or a control character.</source>
        <translation>メールは送信されませんでした。ユーザー名またはパスワードに改行または制御文字が含まれています。</translation>
    </message>
    <message>
        <location line="+266"/>
        <source>The %1 server %2 sent a reply that is too long.</source>
        <translation>%1 サーバー %2 から長すぎる応答が返されました。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Malformed reply from %1 server %2:

%3</source>
        <translation>%1 サーバー %2 から不正な形式の応答が返されました:

%3</translation>
    </message>
    <message>
        <location line="+126"/>
        <source>The SMTP server %1 offers no encryption, so the user name and password were not sent.</source>
        <translation>SMTP サーバー %1 は暗号化に対応していないため、ユーザー名とパスワードは送信されませんでした。</translation>
    </message>
    <message>
        <location line="+48"/>
        <source>The POP server %1 offers no encryption, so the password was not sent.</source>
        <translation>POP サーバー %1 は暗号化に対応していないため、パスワードは送信されませんでした。</translation>
    </message>
    <message>
        <location line="+67"/>
        <source>The certificate of the %1 server %2 is not trusted:

%3</source>
        <translation>%1 サーバー %2 の証明書は信頼されていません:

%3</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>No encrypted connection to the %1 server %2 could be set up:

%3</source>
        <translation>%1 サーバー %2 との暗号化された接続を確立できませんでした:

%3</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Cannot connect to the %1 server %2:

%3</source>
        <translation>%1 サーバー %2 に接続できません:

%3</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The connection to the %1 server %2 was lost:

%3</source>
        <translation>%1 サーバー %2 との接続が切断されました:

%3</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The %1 server %2 did not answer in time.</source>
        <translation>%1 サーバー %2 から時間内に応答がありませんでした。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Unexpected reply from SMTP server:

</source>
        <translation>SMTP サーバーから予期しない応答が返されました:

</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Unexpected reply from POP server:

</source>
        <translation>POP サーバーから予期しない応答が返されました:

</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>EMail Notification</source>
        <translation>メール通知</translation>
    </message>
</context>
</TS>
