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
    <name>SetupEngine</name>
    <message>
        <location filename="../../setup/removal_script.cpp" line="+56"/>
        <source>Fail to write %1!
%2</source>
        <translation>%1 を書き込めませんでした。
%2</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Fail to start %1!</source>
        <translation>%1 を起動できませんでした。</translation>
    </message>
    <message>
        <location filename="../../setup/setup_engine.cpp" line="+46"/>
        <source>The folder %1 is a symbolic link; the setup leaves it alone.</source>
        <translation>フォルダー %1 はシンボリック リンクです。セットアップはこのフォルダーを変更しません。</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Fail to create the folder %1!</source>
        <translation>フォルダー %1 を作成できませんでした。</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Fail to copy %1!</source>
        <translation>%1 をコピーできませんでした。</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Fail to write the Run registry key!</source>
        <translation>Run レジストリ キーを書き込めませんでした。</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Fail to create the registry key %1!
%2</source>
        <translation>レジストリ キー %1 を作成できませんでした。
%2</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Fail to write the UninstallString registry key!</source>
        <translation>the レジストリ キーを書き込めませんでした。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fail to write the DisplayName registry key!</source>
        <translation>the レジストリ キーを書き込めませんでした。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Fail to write the DisplayIcon registry key!</source>
        <translation>the レジストリ キーを書き込めませんでした。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Fail to write the DisplayVersion registry key!</source>
        <translation>the レジストリ キーを書き込めませんでした。</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Fail to remove the registry key %1!
%2</source>
        <translation>レジストリ キー %1 を削除できませんでした。
%2</translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+4"/>
        <source>Fail to remove the Run registry key!
%1</source>
        <translation>Run レジストリ キーを削除できませんでした。
%1</translation>
    </message>
    <message>
        <location line="+68"/>
        <source>Fail to install the service!</source>
        <translation>サービスをインストールできませんでした。</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Fail to remove the installed files!</source>
        <translation>インストールされたファイルを削除できませんでした。</translation>
    </message>
    <message>
        <location filename="../../setup/setup_info.cpp" line="+164"/>
        <source>The value &quot;%2&quot; of %1 in setup.ini cannot be used: it must not be empty or hold &quot;/&quot;, &quot;\&quot;, &quot;..&quot;, a quote or a control character.</source>
        <translation>setup.ini の %1 の値「%2」は使用できません。空の値や、&quot;/&quot;、&quot;\&quot;、&quot;..&quot;、引用符、制御文字を含む値は使えません。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The value &quot;%2&quot; of %1 in setup.ini cannot be used: it must not be empty or hold &quot;/&quot;, &quot;..&quot;, a quote or a control character.</source>
        <translation>setup.ini の %1 の値「%2」は使用できません。空の値や、&quot;/&quot;、&quot;..&quot;、引用符、制御文字を含む値は使えません。</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>The installation folder &quot;%1&quot; is not a full path.</source>
        <translation>インストール フォルダー「%1」は完全なパスではありません。</translation>
    </message>
    <message>
        <location filename="../../setup/shortcuts.cpp" line="+100"/>
        <source>Uninstall %1</source>
        <translation>%1 のアンインストール</translation>
    </message>
</context>
</TS>
