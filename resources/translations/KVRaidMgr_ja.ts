<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>AboutWindow</name>
    <message>
        <source>OK button</source>
        <translation>OK ボタン</translation>
    </message>
</context>
<context>
    <name>ButtonBackupPage</name>
    <message>
        <source>Program Path:</source>
        <translation>プログラムのパス:</translation>
    </message>
    <message>
        <source>&amp;Browse</source>
        <translation>参照(&amp;B)</translation>
    </message>
    <message>
        <source>Program Arguments:</source>
        <translation>プログラムの引数:</translation>
    </message>
    <message>
        <source>Apply the backup program settings...</source>
        <translation>バックアップ プログラムの設定を適用します...</translation>
    </message>
    <message>
        <source>Cancel the backup program settings...</source>
        <translation>バックアップ プログラムの設定を取り消します...</translation>
    </message>
    <message>
        <source>Select backup program file</source>
        <translation>バックアップ プログラムのファイルの選択</translation>
    </message>
    <message>
        <source>The backup program path is empty. Please fill the path.</source>
        <translation>バックアップ プログラムのパスが空です。パスを入力してください。</translation>
    </message>
    <message>
        <source>Apply the button backup settings successfully.</source>
        <translation>ワンボタン バックアップの設定を適用しました。</translation>
    </message>
    <message>
        <source>Fail to apply the button backup settings!</source>
        <translation>ワンボタン バックアップの設定を適用できませんでした。</translation>
    </message>
</context>
<context>
    <name>CKVRaidAPI</name>
    <message>
        <source>Disk</source>
        <translation>ディスク</translation>
    </message>
    <message>
        <source>Controller</source>
        <translation>コントローラー</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>ポート</translation>
    </message>
    <message>
        <source>Unreleased</source>
        <translation>未割り当て</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>情報</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>構成</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>バージョン</translation>
    </message>
    <message>
        <source>Copyright (C) 2010-2026</source>
        <translation>Copyright (C) 2010-2026</translation>
    </message>
    <message>
        <source>RAID and Disk Information</source>
        <translation>RAID とディスクの情報</translation>
    </message>
    <message>
        <source>Event Log Viewer</source>
        <translation>イベント ログ ビューアー</translation>
    </message>
    <message>
        <source>Basic RAID Configuration</source>
        <translation>RAID の基本構成</translation>
    </message>
    <message>
        <source>SMART Information</source>
        <translation>SMART 情報</translation>
    </message>
    <message>
        <source>Email Notification and Event Settings</source>
        <translation>メール通知とイベントの設定</translation>
    </message>
    <message>
        <source>Advanced RAID Configuration</source>
        <translation>RAID の詳細構成</translation>
    </message>
    <message>
        <source>Firmware Information</source>
        <translation>ファームウェア情報</translation>
    </message>
    <message>
        <source>System Information</source>
        <translation>システム情報</translation>
    </message>
    <message>
        <source>No Controller</source>
        <translation>コントローラーがありません</translation>
    </message>
    <message>
        <source>Configure RAID</source>
        <translation>RAID の構成</translation>
    </message>
    <message>
        <source>Support Password</source>
        <translation>パスワードを使用する</translation>
    </message>
    <message>
        <source>New Volume</source>
        <translation>新しいボリューム</translation>
    </message>
    <message>
        <source>No RAID!</source>
        <translation>RAID がありません</translation>
    </message>
    <message>
        <source>Spare</source>
        <translation>スペア</translation>
    </message>
    <message>
        <source>One button Backup Settings</source>
        <translation>ワンボタン バックアップの設定</translation>
    </message>
    <message>
        <source>Bad</source>
        <translation>不良</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>ソース</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>ターゲット</translation>
    </message>
    <message>
        <source>All rights reserved.</source>
        <translation>All rights reserved.</translation>
    </message>
    <message>
        <source>RAID Settings</source>
        <translation>RAID の設定</translation>
    </message>
    <message>
        <source>Key Management</source>
        <translation>キー管理</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>適用(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>キャンセル(&amp;C)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>OK button</source>
        <translation>OK ボタン</translation>
    </message>
    <message>
        <source>Apply the specified RAID configuration...</source>
        <translation>指定した RAID 構成を適用します...</translation>
    </message>
    <message>
        <source>Cancel the specified RAID configuration...</source>
        <translation>指定した RAID 構成を取り消します...</translation>
    </message>
    <message>
        <source>The previous RAID Configuration has not finished yet.
Please do it again when the previous RAID Configuration has finished.</source>
        <translation>前回の RAID 構成がまだ終わっていません。
前回の RAID 構成が終わってから、もう一度実行してください。</translation>
    </message>
    <message>
        <source>The deleted RAID(s) have the password.
You could NOT uncheck it and should enter the password.</source>
        <translation>削除する RAID にはパスワードが設定されています。
チェックを外すことはできません。パスワードを入力してください。</translation>
    </message>
    <message>
        <source>Please enter the following characters for the password.</source>
        <translation>パスワードには次の文字を使用してください。</translation>
    </message>
    <message>
        <source>Please enter the password of the deleted RAID(s) before doing the RAID configuration.</source>
        <translation>RAID を構成する前に、削除する RAID のパスワードを入力してください。</translation>
    </message>
    <message>
        <source>The password is wrong. Please enter the correct password for the deleted RAID(s).</source>
        <translation>パスワードが正しくありません。削除する RAID の正しいパスワードを入力してください。</translation>
    </message>
    <message>
        <source>The password is too long. Please enter at most 8 characters for the password.</source>
        <translation>パスワードが長すぎます。パスワードは 8 文字以内で入力してください。</translation>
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
        <translation>すべての RAID を削除</translation>
    </message>
    <message>
        <source>Broken</source>
        <translation>故障</translation>
    </message>
    <message>
        <source>Degraded</source>
        <translation>縮退</translation>
    </message>
    <message>
        <source>Rebuilding</source>
        <translation>再構築中</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>Expansion</source>
        <translation>拡張中</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>バックアップ</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>番号</translation>
    </message>
    <message>
        <source>Raid Name</source>
        <translation>RAID 名</translation>
    </message>
    <message>
        <source>Raid Level</source>
        <translation>RAID レベル</translation>
    </message>
    <message>
        <source>Capacity</source>
        <translation>容量</translation>
    </message>
    <message>
        <source>Disk No.</source>
        <translation>ディスク番号</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>情報</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Raw Read Error Rate</source>
        <translation>リード エラー レート</translation>
    </message>
    <message>
        <source>Spin up Time</source>
        <translation>スピンアップ時間</translation>
    </message>
    <message>
        <source>Start/Stop Count</source>
        <translation>回転/停止回数</translation>
    </message>
    <message>
        <source>Reallocated sectors Count</source>
        <translation>代替処理済みのセクター数</translation>
    </message>
    <message>
        <source>Seek Error Rate</source>
        <translation>シーク エラー レート</translation>
    </message>
    <message>
        <source>Power-On Hours</source>
        <translation>使用時間</translation>
    </message>
    <message>
        <source>Spin Retry Count</source>
        <translation>スピンアップ再試行回数</translation>
    </message>
    <message>
        <source>Device Power Cycle Count</source>
        <translation>電源投入回数</translation>
    </message>
    <message>
        <source>Airflow Temperature</source>
        <translation>吸気温度</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>温度</translation>
    </message>
    <message>
        <source>Hardware ECC recovered</source>
        <translation>ハードウェア ECC 訂正</translation>
    </message>
    <message>
        <source>Current Pending Sector Count</source>
        <translation>代替処理保留中のセクター数</translation>
    </message>
    <message>
        <source>Uncorrectable Sector Count</source>
        <translation>回復不能セクター数</translation>
    </message>
    <message>
        <source>UltraDMA CRC Error Count</source>
        <translation>UltraDMA CRC エラー数</translation>
    </message>
    <message>
        <source>Write Error Rate (Multi Zone Error Rate)</source>
        <translation>ライト エラー レート (マルチゾーン エラー レート)</translation>
    </message>
    <message>
        <source>Data Address Mark Errors</source>
        <translation>データ アドレス マーク エラー</translation>
    </message>
    <message>
        <source>A member disk is plugged in.</source>
        <translation>メンバー ディスクが接続されました。</translation>
    </message>
    <message>
        <source>A member disk is unplugged.</source>
        <translation>メンバー ディスクが取り外されました。</translation>
    </message>
    <message>
        <source>The disk is plugged in.</source>
        <translation>ディスクが接続されました。</translation>
    </message>
    <message>
        <source>The disk is unplugged.</source>
        <translation>ディスクが取り外されました。</translation>
    </message>
    <message>
        <source> is in NORMAL state.</source>
        <translation> は正常 (NORMAL) 状態です。</translation>
    </message>
    <message>
        <source> is in DEGRADED state.</source>
        <translation> は縮退 (DEGRADED) 状態です。</translation>
    </message>
    <message>
        <source> is in BROKEN state.</source>
        <translation> は故障 (BROKEN) 状態です。</translation>
    </message>
    <message>
        <source> is in REBUILDING state.</source>
        <translation> は再構築中 (REBUILDING) です。</translation>
    </message>
    <message>
        <source> is in Backup state.</source>
        <translation> はバックアップ状態です。</translation>
    </message>
    <message>
        <source> has been rebuilt successfully.</source>
        <translation> の再構築が完了しました。</translation>
    </message>
    <message>
        <source> is created.</source>
        <translation> が作成されました。</translation>
    </message>
    <message>
        <source> is deleted.</source>
        <translation> が削除されました。</translation>
    </message>
    <message>
        <source>The rebuilding process is suspended.</source>
        <translation>再構築処理は中断されました。</translation>
    </message>
    <message>
        <source>The voltage is abnormal.</source>
        <translation>電圧が異常です。</translation>
    </message>
    <message>
        <source>The fan speed is abnormal.</source>
        <translation>ファンの回転数が異常です。</translation>
    </message>
    <message>
        <source>The temperature is abnormal.</source>
        <translation>温度が異常です。</translation>
    </message>
    <message>
        <source>has added a spare disk.</source>
        <translation>にスペア ディスクが追加されました。</translation>
    </message>
    <message>
        <source>The spare disk is deleted.</source>
        <translation>スペア ディスクが削除されました。</translation>
    </message>
    <message>
        <source>This disk has the following error(s):</source>
        <translation>このディスクには次のエラーがあります:</translation>
    </message>
    <message>
        <source>Access Disk Signature Error</source>
        <translation>ディスク署名のアクセス エラー</translation>
    </message>
    <message>
        <source>Initialize RAID Info Sector Error</source>
        <translation>RAID 情報セクターの初期化エラー</translation>
    </message>
    <message>
        <source>PIO Read Error</source>
        <translation>PIO 読み取りエラー</translation>
    </message>
    <message>
        <source>PIO Write Error</source>
        <translation>PIO 書き込みエラー</translation>
    </message>
    <message>
        <source>Read Disk Log Error</source>
        <translation>ディスク ログの読み取りエラー</translation>
    </message>
    <message>
        <source>Read Disk SMART Info Error</source>
        <translation>ディスク SMART 情報の読み取りエラー</translation>
    </message>
    <message>
        <source>Disk Damage Error</source>
        <translation>ディスク損傷エラー</translation>
    </message>
    <message>
        <source>Bad Sector Error</source>
        <translation>不良セクター エラー</translation>
    </message>
    <message>
        <source>Page 0 is NULL Member</source>
        <translation>ページ 0 のメンバーがありません</translation>
    </message>
    <message>
        <source>Page 1 is NULL Member</source>
        <translation>ページ 1 のメンバーがありません</translation>
    </message>
    <message>
        <source>Page 0 Damage Error</source>
        <translation>ページ 0 の損傷エラー</translation>
    </message>
    <message>
        <source>Page 1 Damage Error</source>
        <translation>ページ 1 の損傷エラー</translation>
    </message>
    <message>
        <source>Access Page 0 RAID Info Sector Error</source>
        <translation>ページ 0 の RAID 情報セクターのアクセス エラー</translation>
    </message>
    <message>
        <source>Access Page 1 RAID Info Sector Error</source>
        <translation>ページ 1 の RAID 情報セクターのアクセス エラー</translation>
    </message>
    <message>
        <source>Plug in a new RAID controller.</source>
        <translation>新しい RAID コントローラーが接続されました。</translation>
    </message>
    <message>
        <source>Unplug the existing RAID controller.</source>
        <translation>RAID コントローラーが取り外されました。</translation>
    </message>
</context>
<context>
    <name>ConfigurationAdvPage</name>
    <message>
        <source>Create RAID</source>
        <translation>RAID の作成</translation>
    </message>
    <message>
        <source>Delete RAID</source>
        <translation>RAID の削除</translation>
    </message>
    <message>
        <source>Add Spare</source>
        <translation>スペアの追加</translation>
    </message>
    <message>
        <source>Delete Spare</source>
        <translation>スペアの削除</translation>
    </message>
    <message>
        <source>You could NOT delete these RAIDs together since they have different passwords.
Please delete them one by one.</source>
        <translation>これらの RAID はパスワードが異なるため、まとめて削除することはできません。
1 つずつ削除してください。</translation>
    </message>
    <message>
        <source>No RAID is selected for removal.</source>
        <translation>削除する RAID が選択されていません。</translation>
    </message>
    <message>
        <source>Deleting RAID will result in the specified volumes being deleted and the data will be lost.
Do you want to continue it?</source>
        <translation>RAID を削除すると、指定したボリュームが削除され、データは失われます。
続行しますか?</translation>
    </message>
    <message>
        <source>Too many disks are selected for building RAID 1. Please exactly select 2 disks for building RAID 1.</source>
        <translation>RAID 1 の構成に選択されたディスクが多すぎます。RAID 1 には、ちょうど 2 台のディスクを選択してください。</translation>
    </message>
    <message>
        <source>Please choose at least 4 disks for RAID 10 and the number of the disks should be a multiple of two.</source>
        <translation>RAID 10 には 4 台以上のディスクを選択してください。ディスクの台数は 2 の倍数にしてください。</translation>
    </message>
    <message>
        <source>Please enter the password for this newly created RAID before doing the RAID configuration.</source>
        <translation>RAID を構成する前に、新しく作成する RAID のパスワードを入力してください。</translation>
    </message>
    <message>
        <source>Specifying a RAID configuration will result in the volumes on the specified disks being deleted and the data will be lost.
Do you want to continue it?</source>
        <translation>この RAID 構成を行うと、指定したディスク上のボリュームが削除され、データは失われます。
続行しますか?</translation>
    </message>
    <message>
        <source>This configuration will add the selected spare disk(s) to the specified RAID. The spare disk(s) just act as the backup disk and will be used to rebuild the data when a member disk of the RAID is damaged or unplugged.
Do you want to do the configuration?</source>
        <translation>この構成では、選択したスペア ディスクを指定した RAID に追加します。スペア ディスクはバックアップ用のディスクとして待機し、RAID のメンバー ディスクが損傷したり取り外されたりしたときに、データの再構築に使われます。
この構成を行いますか?</translation>
    </message>
    <message>
        <source>This configuration will delete the specified spare disk(s) from the RAID. It will result in the volumes on the specified disks being deleted and the data will be lost.
Do you want to continue it?</source>
        <translation>この構成では、指定したスペア ディスクを RAID から削除します。指定したディスク上のボリュームは削除され、データは失われます。
続行しますか?</translation>
    </message>
    <message>
        <source>Select a RAID type:</source>
        <translation>RAID の種類を選択してください:</translation>
    </message>
    <message>
        <source>Select a RAID to add spare disk(s):</source>
        <translation>スペア ディスクを追加する RAID を選択してください:</translation>
    </message>
    <message>
        <source>Select a RAID to delete spare disk(s):</source>
        <translation>スペア ディスクを削除する RAID を選択してください:</translation>
    </message>
    <message>
        <source>No RAID!</source>
        <translation>RAID がありません</translation>
    </message>
    <message>
        <source>No available disks for creating RAID!</source>
        <translation>RAID を作成できるディスクがありません。</translation>
    </message>
    <message>
        <source>No suitable RAID type could be selected!</source>
        <translation>選択できる RAID の種類がありません。</translation>
    </message>
    <message>
        <source>No available free disks for adding spare disk!</source>
        <translation>スペア ディスクとして追加できる空きディスクがありません。</translation>
    </message>
    <message>
        <source>No suitable RAID to add spare!</source>
        <translation>スペアを追加できる RAID がありません。</translation>
    </message>
    <message>
        <source>No RAID has spare disk!</source>
        <translation>スペア ディスクのある RAID がありません。</translation>
    </message>
    <message>
        <source>No disk has enough capacity!</source>
        <translation>十分な容量のディスクがありません。</translation>
    </message>
</context>
<context>
    <name>ConfigurationPage</name>
    <message>
        <source>Please enter the password for this newly created RAID before doing the RAID configuration.</source>
        <translation>RAID を構成する前に、新しく作成する RAID のパスワードを入力してください。</translation>
    </message>
    <message>
        <source>Specifying a basic RAID configuration will result in all previous volumes being deleted and the data will be lost.
Do you want to continue it?</source>
        <translation>RAID の基本構成を指定すると、既存のボリュームはすべて削除され、データは失われます。
続行しますか?</translation>
    </message>
    <message>
        <source>Selecting &lt;DELETE ALL RAID(s)&gt; will result in all previous volumes being deleted and the data will be lost.
Do you want to continue it?</source>
        <translation>「すべての RAID を削除」を選択すると、既存のボリュームはすべて削除され、データは失われます。
続行しますか?</translation>
    </message>
    <message>
        <source>Detect no RAID!</source>
        <translation>RAID が見つかりません。</translation>
    </message>
</context>
<context>
    <name>EmailPage</name>
    <message>
        <source>SMTP Server Name:</source>
        <translation>SMTP サーバー名:</translation>
    </message>
    <message>
        <source>Please enter your mail server name, such as &apos;smtp.example.com&apos;.</source>
        <translation>メール サーバー名を入力してください (例:「smtp.example.com」)。</translation>
    </message>
    <message>
        <source>SMTP Server Port:</source>
        <translation>SMTP サーバー ポート:</translation>
    </message>
    <message>
        <source>Please enter your mail server port number, normally it is &apos;25&apos;.</source>
        <translation>メール サーバーのポート番号を入力してください。通常は「25」です。</translation>
    </message>
    <message>
        <source>Sender E-mail:</source>
        <translation>送信者のメール アドレス:</translation>
    </message>
    <message>
        <source>Please enter the sender&apos;s e-mail address, such as &apos;someone@example.com&apos;.</source>
        <translation>送信者のメール アドレスを入力してください (例:「someone@example.com」)。</translation>
    </message>
    <message>
        <source>Sender Username:</source>
        <translation>送信者のユーザー名:</translation>
    </message>
    <message>
        <source>Please enter the sender&apos;s username, such as &apos;tester&apos;.</source>
        <translation>送信者のユーザー名を入力してください (例:「tester」)。</translation>
    </message>
    <message>
        <source>Sender Password:</source>
        <translation>送信者のパスワード:</translation>
    </message>
    <message>
        <source>Please enter the sender&apos;s password. The password will be authenticated by the specified mail server when sending mail.</source>
        <translation>送信者のパスワードを入力してください。パスワードはメールの送信時に指定のメール サーバーで認証されます。</translation>
    </message>
    <message>
        <source>Recipient E-mail(s):</source>
        <translation>宛先のメール アドレス:</translation>
    </message>
    <message>
        <source>Please enter the recipients&apos; e-mail addresses. Multiple recipients&apos; e-mail addresses are separated by &apos;;&apos;.</source>
        <translation>宛先のメール アドレスを入力してください。複数の宛先は「;」で区切ります。</translation>
    </message>
    <message>
        <source>RAID in broken mode</source>
        <translation>RAID の故障</translation>
    </message>
    <message>
        <source>Rebuilding process fails</source>
        <translation>再構築の失敗</translation>
    </message>
    <message>
        <source>Data Read/write fails</source>
        <translation>データの読み取り/書き込みの失敗</translation>
    </message>
    <message>
        <source>RAID in degrade mode</source>
        <translation>RAID の縮退</translation>
    </message>
    <message>
        <source>The temperature is abnormal</source>
        <translation>温度の異常</translation>
    </message>
    <message>
        <source>The voltage is abnormal</source>
        <translation>電圧の異常</translation>
    </message>
    <message>
        <source>The fan speed is abnormal</source>
        <translation>ファン回転数の異常</translation>
    </message>
    <message>
        <source>Disk unplugged</source>
        <translation>ディスクの取り外し</translation>
    </message>
    <message>
        <source>A RAID is deleted</source>
        <translation>RAID の削除</translation>
    </message>
    <message>
        <source>Disk Inserted</source>
        <translation>ディスクの接続</translation>
    </message>
    <message>
        <source>Rebuilding process finishes</source>
        <translation>再構築の完了</translation>
    </message>
    <message>
        <source>A new RAID is created</source>
        <translation>新しい RAID の作成</translation>
    </message>
    <message>
        <source>A spare disk is added</source>
        <translation>スペア ディスクの追加</translation>
    </message>
    <message>
        <source>A spare disk is deleted</source>
        <translation>スペア ディスクの削除</translation>
    </message>
    <message>
        <source>Select event(s) for notification:</source>
        <translation>通知するイベントの選択:</translation>
    </message>
    <message>
        <source>Select all events</source>
        <translation>すべてのイベントを選択</translation>
    </message>
    <message>
        <source>Clear all events</source>
        <translation>すべてのイベントの選択を解除</translation>
    </message>
    <message>
        <source>Send Mail &amp;Test</source>
        <translation>テスト メール送信(&amp;T)</translation>
    </message>
    <message>
        <source>Send a mail to the specified recipient(s) for testing...</source>
        <translation>指定の宛先にテスト メールを送信します...</translation>
    </message>
    <message>
        <source>&amp;Load From Profile</source>
        <translation>プロファイルを開く(&amp;L)</translation>
    </message>
    <message>
        <source>Load the mail settings from a profile...</source>
        <translation>プロファイルからメールの設定を読み込みます...</translation>
    </message>
    <message>
        <source>&amp;Save To Profile</source>
        <translation>プロファイルに保存(&amp;S)</translation>
    </message>
    <message>
        <source>Save the mail settings to a profile...</source>
        <translation>メールの設定をプロファイルに保存します...</translation>
    </message>
    <message>
        <source>Apply the specified e-mail notification settings and event settings...</source>
        <translation>指定のメール通知の設定とイベントの設定を適用します...</translation>
    </message>
    <message>
        <source>Cancel the specified e-mail notification settings and event settings...</source>
        <translation>指定のメール通知の設定とイベントの設定をキャンセルします...</translation>
    </message>
    <message>
        <source>Fail to write the profile!</source>
        <translation>プロファイルを書き込めませんでした。</translation>
    </message>
    <message>
        <source>Fail to open the profile!</source>
        <translation>プロファイルを開けませんでした。</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>プロファイル</translation>
    </message>
    <message>
        <source>The SMTP server name is empty. Please enter the SMTP server name.</source>
        <translation>SMTP サーバー名が空です。SMTP サーバー名を入力してください。</translation>
    </message>
    <message>
        <source>The SMTP server port number is empty. Please enter the SMTP port number.</source>
        <translation>SMTP サーバーのポート番号が空です。SMTP のポート番号を入力してください。</translation>
    </message>
    <message>
        <source>The sender is empty. Please enter the sender.</source>
        <translation>送信者が空です。送信者を入力してください。</translation>
    </message>
    <message>
        <source>The recipient is empty. Please enter the recipient(s).</source>
        <translation>宛先が空です。宛先を入力してください。</translation>
    </message>
    <message>
        <source>Apply the email notification and event settings successfully.</source>
        <translation>メール通知とイベントの設定を適用しました。</translation>
    </message>
    <message>
        <source>Load the mail settings from the profile</source>
        <translation>プロファイルからメールの設定を読み込み</translation>
    </message>
    <message>
        <source>Save the mail settings to the profile</source>
        <translation>メールの設定をプロファイルに保存</translation>
    </message>
    <message>
        <source>It has sent a test mail to the specified recipient(s) already.</source>
        <translation>指定の宛先にテスト メールを送信しました。</translation>
    </message>
</context>
<context>
    <name>EventLogPage</name>
    <message>
        <source>No.</source>
        <translation>番号</translation>
    </message>
    <message>
        <source>Issued Module</source>
        <translation>発生元</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日時</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>種類</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>メッセージ</translation>
    </message>
    <message>
        <source>&amp;Save To File</source>
        <translation>ファイルに保存(&amp;S)</translation>
    </message>
    <message>
        <source>Save the event logs to a file...</source>
        <translation>イベント ログをファイルに保存します...</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>クリア(&amp;C)</translation>
    </message>
    <message>
        <source>Clear all the event logs...</source>
        <translation>すべてのイベント ログをクリアします...</translation>
    </message>
    <message>
        <source>No event logs!</source>
        <translation>イベント ログはありません。</translation>
    </message>
    <message>
        <source>Save the event logs to a file</source>
        <translation>イベント ログをファイルに保存</translation>
    </message>
    <message>
        <source>Log file</source>
        <translation>ログ ファイル</translation>
    </message>
    <message>
        <source>Fail to save the event logs!</source>
        <translation>イベント ログを保存できませんでした。</translation>
    </message>
    <message>
        <source>Pressing &lt;Clear&gt; button will result in all previous event logs being deleted permanently.
Do you want to continue it?</source>
        <translation>[クリア] ボタンを押すと、これまでのイベント ログはすべて完全に削除されます。
続行しますか?</translation>
    </message>
    <message>
        <source>The event log file could not be deleted (%1).
Its events will be shown again at the next start.</source>
        <translation>イベント ログ ファイルを削除できませんでした (%1)。
このファイルのイベントは次回の起動時に再び表示されます。</translation>
    </message>
</context>
<context>
    <name>FirmwarePage</name>
    <message>
        <source>Update the firmware successfully! Please shutdown the system and then restart it to take effect!</source>
        <translation>ファームウェアを更新しました。有効にするには、システムをシャットダウンしてから再起動してください。</translation>
    </message>
    <message>
        <source>Fail to read the firmware file!</source>
        <translation>ファームウェア ファイルを読み取れませんでした。</translation>
    </message>
    <message>
        <source>Fail to open the firmware file!</source>
        <translation>ファームウェア ファイルを開けませんでした。</translation>
    </message>
    <message>
        <source>Incorrect vendor id! Fail to update the firmware!</source>
        <translation>ベンダー ID が正しくありません。ファームウェアを更新できませんでした。</translation>
    </message>
    <message>
        <source>Incorrect chip id! Fail to update the firmware!</source>
        <translation>チップ ID が正しくありません。ファームウェアを更新できませんでした。</translation>
    </message>
    <message>
        <source>Incorrect header id! Fail to update the firmware!</source>
        <translation>ヘッダー ID が正しくありません。ファームウェアを更新できませんでした。</translation>
    </message>
    <message>
        <source>Incorrect product id! Fail to update the firmware!</source>
        <translation>製品 ID が正しくありません。ファームウェアを更新できませんでした。</translation>
    </message>
    <message>
        <source>Incorrect chip version! Fail to update the firmware!</source>
        <translation>チップのバージョンが正しくありません。ファームウェアを更新できませんでした。</translation>
    </message>
    <message>
        <source>Incorrect binary format! Fail to update the firmware!</source>
        <translation>バイナリの形式が正しくありません。ファームウェアを更新できませんでした。</translation>
    </message>
    <message>
        <source>Incorrect product name! Fail to update the firmware!</source>
        <translation>製品名が正しくありません。ファームウェアを更新できませんでした。</translation>
    </message>
    <message>
        <source>Incorrect manufacturer name! Fail to update the firmware!</source>
        <translation>製造元の名前が正しくありません。ファームウェアを更新できませんでした。</translation>
    </message>
    <message>
        <source>Incorrect file checksum! Fail to update the firmware!</source>
        <translation>ファイルのチェックサムが正しくありません。ファームウェアを更新できませんでした。</translation>
    </message>
    <message>
        <source>Incorrect interface! Fail to update the firmware!</source>
        <translation>インターフェイスが正しくありません。ファームウェアを更新できませんでした。</translation>
    </message>
    <message>
        <source>Incorrect commands! Fail to update the firmware!</source>
        <translation>コマンドが正しくありません。ファームウェアを更新できませんでした。</translation>
    </message>
    <message>
        <source>Fail to erase the flash!</source>
        <translation>フラッシュを消去できませんでした。</translation>
    </message>
    <message>
        <source>Fail to read the flash!</source>
        <translation>フラッシュを読み取れませんでした。</translation>
    </message>
    <message>
        <source>Fail to write the flash!</source>
        <translation>フラッシュに書き込めませんでした。</translation>
    </message>
    <message>
        <source>Incorrect RAID IC type! Fail to update the flash!</source>
        <translation>RAID IC の種類が正しくありません。フラッシュを更新できませんでした。</translation>
    </message>
    <message>
        <source>Fail to verify the flash!</source>
        <translation>フラッシュを検証できませんでした。</translation>
    </message>
    <message>
        <source>Unknown error! Fail to update the firmware!</source>
        <translation>不明なエラーです。ファームウェアを更新できませんでした。</translation>
    </message>
    <message>
        <source>Please update the firmware again!</source>
        <translation>もう一度ファームウェアを更新してください。</translation>
    </message>
    <message>
        <source>Please don&apos;t restart the system unless you update the firmware successfully!</source>
        <translation>ファームウェアの更新に成功するまで、システムを再起動しないでください。</translation>
    </message>
    <message>
        <source>Select Firmware:</source>
        <translation>ファームウェアの選択:</translation>
    </message>
    <message>
        <source>&amp;Browse</source>
        <translation>参照(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Update</source>
        <translation>更新(&amp;U)</translation>
    </message>
    <message>
        <source>No Firmware Information</source>
        <translation>ファームウェア情報がありません</translation>
    </message>
    <message>
        <source>Product Name</source>
        <translation>製品名</translation>
    </message>
    <message>
        <source>Firmware Version</source>
        <translation>ファームウェア バージョン</translation>
    </message>
    <message>
        <source>Manufacturer</source>
        <translation>製造元</translation>
    </message>
    <message>
        <source>Flash Number</source>
        <translation>フラッシュの数</translation>
    </message>
    <message>
        <source>Select firmware file</source>
        <translation>ファームウェア ファイルの選択</translation>
    </message>
    <message>
        <source>binary file</source>
        <translation>バイナリ ファイル</translation>
    </message>
    <message>
        <source>Firmware Update</source>
        <translation>ファームウェアの更新</translation>
    </message>
    <message>
        <source>The product name in the specified firmware binary file is mismatched with the controller firmware.
Do you want to continue it?</source>
        <translation>指定したファームウェア バイナリ ファイルの製品名が、コントローラーのファームウェアと一致しません。
続行しますか?</translation>
    </message>
    <message>
        <source>The previous firmware update has not finished yet.
Please do it again when the previous firmware update has finished.</source>
        <translation>前回のファームウェアの更新がまだ終わっていません。
前回の更新が終わってから、もう一度実行してください。</translation>
    </message>
    <message>
        <source>No firmware file is selected. Please select a firmware file for update.</source>
        <translation>ファームウェア ファイルが選択されていません。更新するファームウェア ファイルを選択してください。</translation>
    </message>
</context>
<context>
    <name>KVRaidMgrDlg</name>
    <message>
        <source>Minimize window</source>
        <translation>ウィンドウを最小化</translation>
    </message>
    <message>
        <source>Close window</source>
        <translation>ウィンドウを閉じる</translation>
    </message>
    <message>
        <source>Turn off the buzzer</source>
        <translation>ブザーを止める</translation>
    </message>
    <message>
        <source>Basic mode</source>
        <translation>基本モード</translation>
    </message>
    <message>
        <source>Advanced mode</source>
        <translation>詳細モード</translation>
    </message>
    <message>
        <source>&amp;Open window</source>
        <translation>ウィンドウを開く(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Close window</source>
        <translation>ウィンドウを閉じる(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>終了(&amp;Q)</translation>
    </message>
    <message>
        <source>About %1 ...</source>
        <comment>tool tip; %1 is the product name</comment>
        <translation>%1 のバージョン情報...</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>rebuild strip: RAID state, then RAID level</comment>
        <translation>%2 %1</translation>
    </message>
    <message>
        <source>Controller%1, P%2</source>
        <comment>rebuild strip: controller number, then RAID number</comment>
        <translation>コントローラー %1、P%2</translation>
    </message>
    <message>
        <source>Disk%1 (%2%)</source>
        <comment>rebuild strip: disk number, then percentage</comment>
        <translation>ディスク %1 (%2%)</translation>
    </message>
    <message>
        <source>&amp;About %1</source>
        <comment>tray menu; %1 is the product name</comment>
        <translation>%1 のバージョン情報(&amp;A)</translation>
    </message>
</context>
<context>
    <name>ProgressMessage</name>
    <message>
        <source>Doing RAID Configuration need some time. Please wait...</source>
        <translation>RAID の構成には時間がかかります。しばらくお待ちください...</translation>
    </message>
    <message>
        <source>RAID Configuration fail! Please retry it.</source>
        <translation>RAID の構成に失敗しました。もう一度実行してください。</translation>
    </message>
    <message>
        <source>The host controller doesn&apos;t detect the device change. Please reboot the system to make the RAID configuration take effect.
Do you want to reboot the system now?</source>
        <translation>ホスト コントローラーがデバイスの変更を検出していません。RAID 構成を有効にするには、システムを再起動してください。
今すぐシステムを再起動しますか?</translation>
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
        <translation>属性名</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>現在値</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>しきい値</translation>
    </message>
    <message>
        <source>Worst</source>
        <translation>最悪値</translation>
    </message>
    <message>
        <source>No SMART info for the controller</source>
        <translation>コントローラーの SMART 情報はありません</translation>
    </message>
    <message>
        <source>No SMART info for this RAID</source>
        <translation>この RAID の SMART 情報はありません</translation>
    </message>
    <message>
        <source>No SMART info for this disk</source>
        <translation>このディスクの SMART 情報はありません</translation>
    </message>
</context>
<context>
    <name>RaidDiskPage</name>
    <message>
        <source>Information</source>
        <translation>情報</translation>
    </message>
    <message>
        <source>Press this button to identify the disk.</source>
        <translation>このボタンを押すと、ディスクを識別します。</translation>
    </message>
    <message>
        <source>Model Name</source>
        <translation>モデル名</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>シリアル番号</translation>
    </message>
    <message>
        <source>Firmware Version</source>
        <translation>ファームウェア バージョン</translation>
    </message>
    <message>
        <source>Capacity</source>
        <translation>容量</translation>
    </message>
    <message>
        <source>Unreleased Capacity</source>
        <translation>未割り当て容量</translation>
    </message>
    <message>
        <source>RAID Level</source>
        <translation>RAID レベル</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状態</translation>
    </message>
    <message>
        <source>Plugged Member(s)</source>
        <translation>接続されているメンバー</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>詳細</translation>
    </message>
    <message>
        <source>Please press this item to browse the advanced information.</source>
        <translation>この項目を押すと、詳細情報を表示します。</translation>
    </message>
    <message>
        <source>Controller Information</source>
        <translation>コントローラー情報</translation>
    </message>
    <message>
        <source>Press this button to identify the controller.</source>
        <translation>このボタンを押すと、コントローラーを識別します。</translation>
    </message>
    <message>
        <source>RAID Information</source>
        <translation>RAID 情報</translation>
    </message>
    <message>
        <source>Press this button to identify the RAID disk(s).</source>
        <translation>このボタンを押すと、RAID のディスクを識別します。</translation>
    </message>
    <message>
        <source>Disk Information</source>
        <translation>ディスク情報</translation>
    </message>
    <message>
        <source>No disks or RAID could be identified!</source>
        <translation>識別できるディスクまたは RAID がありません。</translation>
    </message>
    <message>
        <source>No disks or RAID!</source>
        <translation>ディスクまたは RAID がありません。</translation>
    </message>
</context>
<context>
    <name>RaidMiscSettingPage</name>
    <message>
        <source>RAID Stand-by Timer Settings</source>
        <translation>RAID のスタンバイ タイマーの設定</translation>
    </message>
    <message>
        <source>Please enter a value between 0 and 10922 (minutes):</source>
        <translation>0 から 10922 までの値 (分) を入力してください:</translation>
    </message>
    <message>
        <source> minute(s)</source>
        <translation> 分</translation>
    </message>
    <message>
        <source>After idling for the specified minutes, the RAID disks will enter into the stand-by mode.</source>
        <translation>指定した時間 (分) アイドル状態が続くと、RAID のディスクはスタンバイ モードに入ります。</translation>
    </message>
    <message>
        <source>RAID Rebuild Priority Settings</source>
        <translation>RAID の再構築の優先度の設定</translation>
    </message>
    <message>
        <source>Please select a value from the slider:</source>
        <translation>スライダーで値を選択してください:</translation>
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
        <translation>RAID の再構築の優先度が高いほど、再構築は早く終わります。</translation>
    </message>
    <message>
        <source>Apply the specified RAID settings...</source>
        <translation>指定した RAID の設定を適用します...</translation>
    </message>
    <message>
        <source>Cancel the specified RAID settings...</source>
        <translation>指定した RAID の設定を取り消します...</translation>
    </message>
    <message>
        <source>No RAID is selected!</source>
        <translation>RAID が選択されていません</translation>
    </message>
    <message>
        <source>The previous Raid settings process has not finished yet.
Please do it again when the previous Raid settings process has finished.</source>
        <translation>前回の RAID の設定がまだ終わっていません。
前回の設定が終わってから、もう一度実行してください。</translation>
    </message>
    <message>
        <source>No update! Nothing is done!</source>
        <translation>変更がありません。何も実行されませんでした。</translation>
    </message>
    <message>
        <source>Apply the RAID standby timer settings successfully.</source>
        <translation>RAID のスタンバイ タイマーの設定を適用しました。</translation>
    </message>
    <message>
        <source>Fail to apply the RAID standby timer settings!</source>
        <translation>RAID のスタンバイ タイマーの設定を適用できませんでした。</translation>
    </message>
    <message>
        <source>Apply the RAID rebuild priority settings successfully.</source>
        <translation>RAID の再構築の優先度の設定を適用しました。</translation>
    </message>
    <message>
        <source>Fail to apply the RAID rebuild priority settings!</source>
        <translation>RAID の再構築の優先度の設定を適用できませんでした。</translation>
    </message>
</context>
<context>
    <name>SetupEngine</name>
    <message>
        <source>Fail to write %1!
%2</source>
        <translation>%1 を書き込めませんでした。
%2</translation>
    </message>
    <message>
        <source>Fail to start %1!</source>
        <translation>%1 を起動できませんでした。</translation>
    </message>
    <message>
        <source>The folder %1 is a symbolic link; the setup leaves it alone.</source>
        <translation>フォルダー %1 はシンボリック リンクです。セットアップはこのフォルダーを変更しません。</translation>
    </message>
    <message>
        <source>Fail to create the folder %1!</source>
        <translation>フォルダー %1 を作成できませんでした。</translation>
    </message>
    <message>
        <source>Fail to copy %1!</source>
        <translation>%1 をコピーできませんでした。</translation>
    </message>
    <message>
        <source>Fail to write the Run registry key!</source>
        <translation>Run レジストリ キーを書き込めませんでした。</translation>
    </message>
    <message>
        <source>Fail to create the registry key %1!
%2</source>
        <translation>レジストリ キー %1 を作成できませんでした。
%2</translation>
    </message>
    <message>
        <source>Fail to write the UninstallString registry key!</source>
        <translation>UninstallString レジストリ キーを書き込めませんでした。</translation>
    </message>
    <message>
        <source>Fail to write the DisplayName registry key!</source>
        <translation>DisplayName レジストリ キーを書き込めませんでした。</translation>
    </message>
    <message>
        <source>Fail to write the DisplayIcon registry key!</source>
        <translation>DisplayIcon レジストリ キーを書き込めませんでした。</translation>
    </message>
    <message>
        <source>Fail to write the DisplayVersion registry key!</source>
        <translation>DisplayVersion レジストリ キーを書き込めませんでした。</translation>
    </message>
    <message>
        <source>Fail to remove the registry key %1!
%2</source>
        <translation>レジストリ キー %1 を削除できませんでした。
%2</translation>
    </message>
    <message>
        <source>Fail to remove the Run registry key!
%1</source>
        <translation>Run レジストリ キーを削除できませんでした。
%1</translation>
    </message>
    <message>
        <source>Fail to install the service!</source>
        <translation>サービスをインストールできませんでした。</translation>
    </message>
    <message>
        <source>Fail to remove the installed files!</source>
        <translation>インストールされたファイルを削除できませんでした。</translation>
    </message>
    <message>
        <source>The package is incomplete: %1 is missing or is not a regular file that can be read. Nothing was installed.</source>
        <translation>パッケージが不完全です。%1 が見つからないか、読み取り可能な通常のファイルではありません。何もインストールされていません。</translation>
    </message>
    <message>
        <source>Fail to remove %1!</source>
        <translation>%1 を削除できませんでした。</translation>
    </message>
    <message>
        <source>The removal of %1 as %2 did not run to its end.</source>
        <translation>%2 としての %1 のアンインストールは最後まで実行されませんでした。</translation>
    </message>
    <message>
        <source>Nothing was removed: %1 cannot change the installation %2 or the settings store %3.</source>
        <translation>何も削除されていません。%1 はインストール %2 または設定ストア %3 を変更できません。</translation>
    </message>
    <message>
        <source>Nothing was removed: the setup cannot act as %1 to look at that user&apos;s installation %2.</source>
        <translation>何も削除されていません。セットアップは %1 として動作できないため、そのユーザーのインストール %2 を確認できません。</translation>
    </message>
    <message>
        <source>Nothing was removed: %1 is not a registered installation. The installation of %2 registered in %3 is %4.</source>
        <translation>何も削除されていません。%1 は登録されているインストールではありません。%3 に登録されている %2 のインストールは %4 です。</translation>
    </message>
    <message>
        <source>Nothing was removed: %1 is not a registered installation. No installation of %2 is registered in %3.</source>
        <translation>何も削除されていません。%1 は登録されているインストールではありません。%3 には %2 のインストールは登録されていません。</translation>
    </message>
    <message>
        <source>The installation folder &quot;%1&quot; is not a full path.</source>
        <translation>インストール フォルダー「%1」は完全なパスではありません。</translation>
    </message>
    <message>
        <source>Uninstall %1</source>
        <translation>%1 のアンインストール</translation>
    </message>
    <message>
        <source>No language file of the setup program can be read beside %1.</source>
        <translation>%1 の横にセットアップ プログラムの言語ファイルが見つからないか、読み込めません。</translation>
    </message>
    <message>
        <source>Error loading bitmap</source>
        <translation>ビットマップを読み込めませんでした。</translation>
    </message>
    <message>
        <source>The wizard needs a display; &quot;%1 s&quot; installs without one.</source>
        <translation>ウィザードにはディスプレイが必要です。ディスプレイなしでインストールするには &quot;%1 s&quot; を使用してください。</translation>
    </message>
    <message>
        <source>This installation was made for all users; remove it as root, for example with sudo.</source>
        <translation>このインストールはすべてのユーザー用です。sudo などを使って root として削除してください。</translation>
    </message>
    <message>
        <source>No installation was found in %1.</source>
        <translation>%1 にインストールが見つかりませんでした。</translation>
    </message>
    <message>
        <source>The value &quot;%2&quot; of %1 in setup.ini cannot be used: it must not be empty or &quot;.&quot;, or hold &quot;/&quot;, &quot;\&quot;, &quot;..&quot;, &quot;%&quot;, a quote, a backquote or a control character.</source>
        <translation>setup.ini の %1 の値「%2」は使用できません。空の値、&quot;.&quot; だけの値や、&quot;/&quot;、&quot;\&quot;、&quot;..&quot;、&quot;%&quot;、引用符、バッククォート、制御文字を含む値は使えません。</translation>
    </message>
    <message>
        <source>The value &quot;%2&quot; of %1 in setup.ini cannot be used: it must not be empty or &quot;.&quot;, or hold &quot;/&quot;, &quot;..&quot;, a quote, a backquote or a control character.</source>
        <translation>setup.ini の %1 の値「%2」は使用できません。空の値、&quot;.&quot; だけの値や、&quot;/&quot;、&quot;..&quot;、引用符、バッククォート、制御文字を含む値は使えません。</translation>
    </message>
    <message>
        <source>The value of %1 in setup.ini is too long for a file name: %2 bytes, at most %3.</source>
        <translation>setup.ini の %1 の値はファイル名として長すぎます（%2 バイト、最大 %3 バイト）。</translation>
    </message>
    <message>
        <source>The installation folder &quot;%1&quot; cannot be used: menus and autostart cannot start a program from a folder whose path holds &quot;%&quot;.</source>
        <translation>インストール フォルダー「%1」は使用できません。パスに &quot;%&quot; を含むフォルダーからは、メニューや自動起動でプログラムを起動できません。</translation>
    </message>
    <message>
        <source>The desktop entry was skipped: the folder %1 holds the menu or autostart entries.</source>
        <translation>デスクトップ エントリは作成しませんでした。フォルダー %1 にはメニューまたは自動起動のエントリがあります。</translation>
    </message>
    <message>
        <source>The desktop entry was skipped: %1 cannot write the folder %2.</source>
        <translation>デスクトップ エントリは作成しませんでした。%1 はフォルダー %2 に書き込めません。</translation>
    </message>
    <message>
        <source>The manager %1 is still running and could not be closed. Close it, then try again.</source>
        <translation>マネージャー %1 はまだ実行中で、閉じることができませんでした。マネージャーを閉じてから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>The wizard cannot open the display %1; &quot;%2 s&quot; installs without one.</source>
        <translation>ウィザードはディスプレイ %1 を開けません。ディスプレイなしでインストールするには &quot;%2 s&quot; を使用してください。</translation>
    </message>
    <message>
        <source>Another installation or removal is changing the settings store %1; nothing was changed. Try again once it has ended.</source>
        <translation>別のインストールまたはアンインストールが設定ストア %1 を変更しています。何も変更されていません。それが終わってから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>The settings store %1 cannot be locked: %2</source>
        <translation>設定ストア %1 をロックできません。%2</translation>
    </message>
    <message>
        <source>Fail to write the %1 registry key!</source>
        <translation>%1 レジストリ キーを書き込めませんでした。</translation>
    </message>
    <message>
        <source>The wizard cannot start the display platform %1: it has no screen; &quot;%2 s&quot; installs without one.</source>
        <translation>ウィザードはディスプレイ プラットフォーム %1 を開始できません。画面がありません。ディスプレイなしでインストールするには &quot;%2 s&quot; を使用してください。</translation>
    </message>
    <message>
        <source>The settings store %1 is not used: other users may write the folder %2. Nothing was changed.</source>
        <translation>設定ストア %1 は使用しません。フォルダー %2 には他のユーザーが書き込めます。何も変更されていません。</translation>
    </message>
    <message>
        <source>The removal wizard cannot start the display platform %1: it has no screen.</source>
        <translation>アンインストール ウィザードはディスプレイ プラットフォーム %1 を開始できません。画面がありません。</translation>
    </message>
    <message>
        <source>The removal wizard cannot open the display %1.</source>
        <translation>アンインストール ウィザードはディスプレイ %1 を開けません。</translation>
    </message>
    <message>
        <source>The removal wizard needs a display.</source>
        <translation>アンインストール ウィザードにはディスプレイが必要です。</translation>
    </message>
    <message>
        <source>Another copy of the setup program is already running; this one ends without changing anything.</source>
        <translation>セットアップ プログラムの別のコピーが既に実行中です。このコピーは何も変更せずに終了します。</translation>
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
        <translation>属性名</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>現在値</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>しきい値</translation>
    </message>
    <message>
        <source>Worst</source>
        <translation>最悪値</translation>
    </message>
</context>
<context>
    <name>Smtp</name>
    <message>
        <source>The mail was not sent: the sender or a recipient address holds a line break, a control character, an angle bracket or a character outside ASCII.</source>
        <translation>メールは送信されませんでした。送信者または宛先のアドレスに、改行、制御文字、山かっこ、または ASCII 以外の文字が含まれています。</translation>
    </message>
    <message>
        <source>The mail was not sent: the subject holds a line break or a control character.</source>
        <translation>メールは送信されませんでした。件名に改行または制御文字が含まれています。</translation>
    </message>
    <message>
        <source>The mail was not sent: no recipient is given.</source>
        <translation>メールは送信されませんでした。宛先が指定されていません。</translation>
    </message>
    <message>
        <source>The mail was not sent: the user name or password holds a line break or a control character.</source>
        <translation>メールは送信されませんでした。ユーザー名またはパスワードに改行または制御文字が含まれています。</translation>
    </message>
    <message>
        <source>The %1 server %2 sent a reply that is too long.</source>
        <translation>%1 サーバー %2 から長すぎる応答が返されました。</translation>
    </message>
    <message>
        <source>Malformed reply from %1 server %2:

%3</source>
        <translation>%1 サーバー %2 から不正な形式の応答が返されました:

%3</translation>
    </message>
    <message>
        <source>The SMTP server %1 offers no encryption, so the user name and password were not sent.</source>
        <translation>SMTP サーバー %1 は暗号化に対応していないため、ユーザー名とパスワードは送信されませんでした。</translation>
    </message>
    <message>
        <source>The POP server %1 offers no encryption, so the password was not sent.</source>
        <translation>POP サーバー %1 は暗号化に対応していないため、パスワードは送信されませんでした。</translation>
    </message>
    <message>
        <source>The certificate of the %1 server %2 is not trusted:

%3</source>
        <translation>%1 サーバー %2 の証明書は信頼されていません:

%3</translation>
    </message>
    <message>
        <source>No encrypted connection to the %1 server %2 could be set up:

%3</source>
        <translation>%1 サーバー %2 との暗号化された接続を確立できませんでした:

%3</translation>
    </message>
    <message>
        <source>Cannot connect to the %1 server %2:

%3</source>
        <translation>%1 サーバー %2 に接続できません:

%3</translation>
    </message>
    <message>
        <source>The connection to the %1 server %2 was lost:

%3</source>
        <translation>%1 サーバー %2 との接続が切断されました:

%3</translation>
    </message>
    <message>
        <source>The %1 server %2 did not answer in time.</source>
        <translation>%1 サーバー %2 から時間内に応答がありませんでした。</translation>
    </message>
    <message>
        <source>Unexpected reply from SMTP server:

</source>
        <translation>SMTP サーバーから予期しない応答が返されました:

</translation>
    </message>
    <message>
        <source>Unexpected reply from POP server:

</source>
        <translation>POP サーバーから予期しない応答が返されました:

</translation>
    </message>
    <message>
        <source>EMail Notification</source>
        <translation>メール通知</translation>
    </message>
    <message>
        <source>The mail was not sent: the address %1 is too long for a header line of a mail (at most %2 characters).</source>
        <translation>メールは送信されませんでした。アドレス %1 は長すぎて、メールのヘッダー行に収まりません。アドレスは %2 文字以内で入力してください。</translation>
    </message>
</context>
<context>
    <name>SysInfoPage</name>
    <message>
        <source>No System Information</source>
        <translation>システム情報はありません</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>温度</translation>
    </message>
    <message>
        <source>Fan Speed</source>
        <translation>ファン回転数</translation>
    </message>
    <message>
        <source>Voltage</source>
        <translation>電圧</translation>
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
        <translation>システム情報はありません</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>温度</translation>
    </message>
    <message>
        <source>Fan Speed</source>
        <translation>ファン回転数</translation>
    </message>
    <message>
        <source>Voltage</source>
        <translation>電圧</translation>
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
