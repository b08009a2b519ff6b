<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AboutWindow</name>
    <message>
        <source>OK button</source>
        <translation>确定按钮</translation>
    </message>
</context>
<context>
    <name>ButtonBackupPage</name>
    <message>
        <source>Program Path:</source>
        <translation>程序路径：</translation>
    </message>
    <message>
        <source>&amp;Browse</source>
        <translation>浏览(&amp;B)</translation>
    </message>
    <message>
        <source>Program Arguments:</source>
        <translation>程序参数：</translation>
    </message>
    <message>
        <source>Apply the backup program settings...</source>
        <translation>应用备份程序的设置……</translation>
    </message>
    <message>
        <source>Cancel the backup program settings...</source>
        <translation>取消备份程序的设置……</translation>
    </message>
    <message>
        <source>Select backup program file</source>
        <translation>选择备份程序文件</translation>
    </message>
    <message>
        <source>The backup program path is empty. Please fill the path.</source>
        <translation>备份程序路径为空。请填写路径。</translation>
    </message>
    <message>
        <source>Apply the button backup settings successfully.</source>
        <translation>已成功应用一键备份设置。</translation>
    </message>
    <message>
        <source>Fail to apply the button backup settings!</source>
        <translation>无法应用一键备份设置！</translation>
    </message>
</context>
<context>
    <name>CKVRaidAPI</name>
    <message>
        <source>Disk</source>
        <translation>磁盘</translation>
    </message>
    <message>
        <source>Controller</source>
        <translation>控制器</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <source>Unreleased</source>
        <translation>未分配</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>配置</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Copyright (C) 2010-2026</source>
        <translation>版权所有 (C) 2010-2026</translation>
    </message>
    <message>
        <source>RAID and Disk Information</source>
        <translation>RAID 和磁盘信息</translation>
    </message>
    <message>
        <source>Event Log Viewer</source>
        <translation>事件日志查看器</translation>
    </message>
    <message>
        <source>Basic RAID Configuration</source>
        <translation>基本 RAID 配置</translation>
    </message>
    <message>
        <source>SMART Information</source>
        <translation>SMART 信息</translation>
    </message>
    <message>
        <source>Email Notification and Event Settings</source>
        <translation>邮件通知和事件设置</translation>
    </message>
    <message>
        <source>Advanced RAID Configuration</source>
        <translation>高级 RAID 配置</translation>
    </message>
    <message>
        <source>Firmware Information</source>
        <translation>固件信息</translation>
    </message>
    <message>
        <source>System Information</source>
        <translation>系统信息</translation>
    </message>
    <message>
        <source>No Controller</source>
        <translation>没有控制器</translation>
    </message>
    <message>
        <source>Configure RAID</source>
        <translation>RAID 配置</translation>
    </message>
    <message>
        <source>Support Password</source>
        <translation>使用密码</translation>
    </message>
    <message>
        <source>New Volume</source>
        <translation>新建卷</translation>
    </message>
    <message>
        <source>No RAID!</source>
        <translation>没有 RAID！</translation>
    </message>
    <message>
        <source>Spare</source>
        <translation>备用盘</translation>
    </message>
    <message>
        <source>One button Backup Settings</source>
        <translation>一键备份设置</translation>
    </message>
    <message>
        <source>Bad</source>
        <translation>坏盘</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>源</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>目标</translation>
    </message>
    <message>
        <source>All rights reserved.</source>
        <translation>保留所有权利。</translation>
    </message>
    <message>
        <source>RAID Settings</source>
        <translation>RAID 设置</translation>
    </message>
    <message>
        <source>Key Management</source>
        <translation>密钥管理</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>应用(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>OK button</source>
        <translation>确定按钮</translation>
    </message>
    <message>
        <source>Apply the specified RAID configuration...</source>
        <translation>应用指定的 RAID 配置……</translation>
    </message>
    <message>
        <source>Cancel the specified RAID configuration...</source>
        <translation>取消指定的 RAID 配置……</translation>
    </message>
    <message>
        <source>The previous RAID Configuration has not finished yet.
Please do it again when the previous RAID Configuration has finished.</source>
        <translation>上一次 RAID 配置尚未完成。
请在上一次 RAID 配置完成后再执行一次。</translation>
    </message>
    <message>
        <source>The deleted RAID(s) have the password.
You could NOT uncheck it and should enter the password.</source>
        <translation>要删除的 RAID 设有密码。
不能取消勾选，必须输入密码。</translation>
    </message>
    <message>
        <source>Please enter the following characters for the password.</source>
        <translation>密码请使用以下字符。</translation>
    </message>
    <message>
        <source>Please enter the password of the deleted RAID(s) before doing the RAID configuration.</source>
        <translation>进行 RAID 配置之前，请输入要删除的 RAID 的密码。</translation>
    </message>
    <message>
        <source>The password is wrong. Please enter the correct password for the deleted RAID(s).</source>
        <translation>密码错误。请输入要删除的 RAID 的正确密码。</translation>
    </message>
    <message>
        <source>The password is too long. Please enter at most 8 characters for the password.</source>
        <translation>密码太长。密码最多只能包含 8 个字符。</translation>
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
        <translation>删除所有 RAID</translation>
    </message>
    <message>
        <source>Broken</source>
        <translation>失效</translation>
    </message>
    <message>
        <source>Degraded</source>
        <translation>降级</translation>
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
        <translation>扩展中</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>备份</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>Raid Name</source>
        <translation>RAID 名称</translation>
    </message>
    <message>
        <source>Raid Level</source>
        <translation>RAID 级别</translation>
    </message>
    <message>
        <source>Capacity</source>
        <translation>容量</translation>
    </message>
    <message>
        <source>Disk No.</source>
        <translation>磁盘编号</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Raw Read Error Rate</source>
        <translation>原始读取错误率</translation>
    </message>
    <message>
        <source>Spin up Time</source>
        <translation>主轴起转时间</translation>
    </message>
    <message>
        <source>Start/Stop Count</source>
        <translation>启动/停止计数</translation>
    </message>
    <message>
        <source>Reallocated sectors Count</source>
        <translation>重新分配扇区计数</translation>
    </message>
    <message>
        <source>Seek Error Rate</source>
        <translation>寻道错误率</translation>
    </message>
    <message>
        <source>Power-On Hours</source>
        <translation>通电时间</translation>
    </message>
    <message>
        <source>Spin Retry Count</source>
        <translation>主轴起转重试次数</translation>
    </message>
    <message>
        <source>Device Power Cycle Count</source>
        <translation>设备通电周期计数</translation>
    </message>
    <message>
        <source>Airflow Temperature</source>
        <translation>气流温度</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>温度</translation>
    </message>
    <message>
        <source>Hardware ECC recovered</source>
        <translation>硬件 ECC 恢复</translation>
    </message>
    <message>
        <source>Current Pending Sector Count</source>
        <translation>当前待映射扇区计数</translation>
    </message>
    <message>
        <source>Uncorrectable Sector Count</source>
        <translation>无法校正的扇区计数</translation>
    </message>
    <message>
        <source>UltraDMA CRC Error Count</source>
        <translation>UltraDMA CRC 错误计数</translation>
    </message>
    <message>
        <source>Write Error Rate (Multi Zone Error Rate)</source>
        <translation>写入错误率（多区域错误率）</translation>
    </message>
    <message>
        <source>Data Address Mark Errors</source>
        <translation>数据地址标记错误</translation>
    </message>
    <message>
        <source>A member disk is plugged in.</source>
        <translation>成员磁盘已插入。</translation>
    </message>
    <message>
        <source>A member disk is unplugged.</source>
        <translation>成员磁盘已拔出。</translation>
    </message>
    <message>
        <source>The disk is plugged in.</source>
        <translation>磁盘已插入。</translation>
    </message>
    <message>
        <source>The disk is unplugged.</source>
        <translation>磁盘已拔出。</translation>
    </message>
    <message>
        <source> is in NORMAL state.</source>
        <translation> 处于正常（NORMAL）状态。</translation>
    </message>
    <message>
        <source> is in DEGRADED state.</source>
        <translation> 处于降级（DEGRADED）状态。</translation>
    </message>
    <message>
        <source> is in BROKEN state.</source>
        <translation> 处于失效（BROKEN）状态。</translation>
    </message>
    <message>
        <source> is in REBUILDING state.</source>
        <translation> 正在重建（REBUILDING）。</translation>
    </message>
    <message>
        <source> is in Backup state.</source>
        <translation> 处于备份状态。</translation>
    </message>
    <message>
        <source> has been rebuilt successfully.</source>
        <translation> 已成功重建。</translation>
    </message>
    <message>
        <source> is created.</source>
        <translation> 已创建。</translation>
    </message>
    <message>
        <source> is deleted.</source>
        <translation> 已删除。</translation>
    </message>
    <message>
        <source>The rebuilding process is suspended.</source>
        <translation>重建过程已暂停。</translation>
    </message>
    <message>
        <source>The voltage is abnormal.</source>
        <translation>电压异常。</translation>
    </message>
    <message>
        <source>The fan speed is abnormal.</source>
        <translation>风扇转速异常。</translation>
    </message>
    <message>
        <source>The temperature is abnormal.</source>
        <translation>温度异常。</translation>
    </message>
    <message>
        <source>has added a spare disk.</source>
        <translation>已添加一块备用盘。</translation>
    </message>
    <message>
        <source>The spare disk is deleted.</source>
        <translation>备用盘已删除。</translation>
    </message>
    <message>
        <source>This disk has the following error(s):</source>
        <translation>此磁盘存在以下错误：</translation>
    </message>
    <message>
        <source>Access Disk Signature Error</source>
        <translation>访问磁盘签名错误</translation>
    </message>
    <message>
        <source>Initialize RAID Info Sector Error</source>
        <translation>初始化 RAID 信息扇区错误</translation>
    </message>
    <message>
        <source>PIO Read Error</source>
        <translation>PIO 读取错误</translation>
    </message>
    <message>
        <source>PIO Write Error</source>
        <translation>PIO 写入错误</translation>
    </message>
    <message>
        <source>Read Disk Log Error</source>
        <translation>读取磁盘日志错误</translation>
    </message>
    <message>
        <source>Read Disk SMART Info Error</source>
        <translation>读取磁盘 SMART 信息错误</translation>
    </message>
    <message>
        <source>Disk Damage Error</source>
        <translation>磁盘损坏错误</translation>
    </message>
    <message>
        <source>Bad Sector Error</source>
        <translation>坏扇区错误</translation>
    </message>
    <message>
        <source>Page 0 is NULL Member</source>
        <translation>第 0 页没有成员</translation>
    </message>
    <message>
        <source>Page 1 is NULL Member</source>
        <translation>第 1 页没有成员</translation>
    </message>
    <message>
        <source>Page 0 Damage Error</source>
        <translation>第 0 页损坏错误</translation>
    </message>
    <message>
        <source>Page 1 Damage Error</source>
        <translation>第 1 页损坏错误</translation>
    </message>
    <message>
        <source>Access Page 0 RAID Info Sector Error</source>
        <translation>访问第 0 页的 RAID 信息扇区错误</translation>
    </message>
    <message>
        <source>Access Page 1 RAID Info Sector Error</source>
        <translation>访问第 1 页的 RAID 信息扇区错误</translation>
    </message>
    <message>
        <source>Plug in a new RAID controller.</source>
        <translation>已插入新的 RAID 控制器。</translation>
    </message>
    <message>
        <source>Unplug the existing RAID controller.</source>
        <translation>RAID 控制器已拔出。</translation>
    </message>
</context>
<context>
    <name>ConfigurationAdvPage</name>
    <message>
        <source>Create RAID</source>
        <translation>创建 RAID</translation>
    </message>
    <message>
        <source>Delete RAID</source>
        <translation>删除 RAID</translation>
    </message>
    <message>
        <source>Add Spare</source>
        <translation>添加备用盘</translation>
    </message>
    <message>
        <source>Delete Spare</source>
        <translation>删除备用盘</translation>
    </message>
    <message>
        <source>You could NOT delete these RAIDs together since they have different passwords.
Please delete them one by one.</source>
        <translation>这些 RAID 的密码不同，不能一起删除。
请逐个删除。</translation>
    </message>
    <message>
        <source>No RAID is selected for removal.</source>
        <translation>未选择要删除的 RAID。</translation>
    </message>
    <message>
        <source>Deleting RAID will result in the specified volumes being deleted and the data will be lost.
Do you want to continue it?</source>
        <translation>删除 RAID 将删除指定的卷，数据将会丢失。
是否继续？</translation>
    </message>
    <message>
        <source>Too many disks are selected for building RAID 1. Please exactly select 2 disks for building RAID 1.</source>
        <translation>为 RAID 1 选择的磁盘过多。请为 RAID 1 正好选择 2 个磁盘。</translation>
    </message>
    <message>
        <source>Please choose at least 4 disks for RAID 10 and the number of the disks should be a multiple of two.</source>
        <translation>请为 RAID 10 至少选择 4 个磁盘，且磁盘数必须是 2 的倍数。</translation>
    </message>
    <message>
        <source>Please enter the password for this newly created RAID before doing the RAID configuration.</source>
        <translation>进行 RAID 配置之前，请输入新建 RAID 的密码。</translation>
    </message>
    <message>
        <source>Specifying a RAID configuration will result in the volumes on the specified disks being deleted and the data will be lost.
Do you want to continue it?</source>
        <translation>进行此 RAID 配置将删除指定磁盘上的卷，数据将会丢失。
是否继续？</translation>
    </message>
    <message>
        <source>This configuration will add the selected spare disk(s) to the specified RAID. The spare disk(s) just act as the backup disk and will be used to rebuild the data when a member disk of the RAID is damaged or unplugged.
Do you want to do the configuration?</source>
        <translation>此配置会将所选的备用盘添加到指定的 RAID。备用盘仅作为后备磁盘，在 RAID 的成员磁盘损坏或被拔出时用于重建数据。
是否进行此配置？</translation>
    </message>
    <message>
        <source>This configuration will delete the specified spare disk(s) from the RAID. It will result in the volumes on the specified disks being deleted and the data will be lost.
Do you want to continue it?</source>
        <translation>此配置会从 RAID 中删除指定的备用盘。指定磁盘上的卷将被删除，数据将会丢失。
是否继续？</translation>
    </message>
    <message>
        <source>Select a RAID type:</source>
        <translation>请选择 RAID 类型：</translation>
    </message>
    <message>
        <source>Select a RAID to add spare disk(s):</source>
        <translation>请选择要添加备用盘的 RAID：</translation>
    </message>
    <message>
        <source>Select a RAID to delete spare disk(s):</source>
        <translation>请选择要删除备用盘的 RAID：</translation>
    </message>
    <message>
        <source>No RAID!</source>
        <translation>没有 RAID</translation>
    </message>
    <message>
        <source>No available disks for creating RAID!</source>
        <translation>没有可用于创建 RAID 的磁盘。</translation>
    </message>
    <message>
        <source>No suitable RAID type could be selected!</source>
        <translation>没有可选择的 RAID 类型。</translation>
    </message>
    <message>
        <source>No available free disks for adding spare disk!</source>
        <translation>没有可添加为备用盘的空闲磁盘。</translation>
    </message>
    <message>
        <source>No suitable RAID to add spare!</source>
        <translation>没有可添加备用盘的 RAID。</translation>
    </message>
    <message>
        <source>No RAID has spare disk!</source>
        <translation>没有带备用盘的 RAID。</translation>
    </message>
    <message>
        <source>No disk has enough capacity!</source>
        <translation>没有容量足够的磁盘。</translation>
    </message>
</context>
<context>
    <name>ConfigurationPage</name>
    <message>
        <source>Please enter the password for this newly created RAID before doing the RAID configuration.</source>
        <translation>进行 RAID 配置之前，请输入新建 RAID 的密码。</translation>
    </message>
    <message>
        <source>Specifying a basic RAID configuration will result in all previous volumes being deleted and the data will be lost.
Do you want to continue it?</source>
        <translation>指定基本 RAID 配置将删除之前的所有卷，数据将会丢失。
是否继续？</translation>
    </message>
    <message>
        <source>Selecting &lt;DELETE ALL RAID(s)&gt; will result in all previous volumes being deleted and the data will be lost.
Do you want to continue it?</source>
        <translation>选择“删除所有 RAID”将删除之前的所有卷，数据将会丢失。
是否继续？</translation>
    </message>
    <message>
        <source>Detect no RAID!</source>
        <translation>未检测到 RAID！</translation>
    </message>
</context>
<context>
    <name>EmailPage</name>
    <message>
        <source>SMTP Server Name:</source>
        <translation>SMTP 服务器名称：</translation>
    </message>
    <message>
        <source>Please enter your mail server name, such as &apos;smtp.example.com&apos;.</source>
        <translation>请输入邮件服务器名称，例如“smtp.example.com”。</translation>
    </message>
    <message>
        <source>SMTP Server Port:</source>
        <translation>SMTP 服务器端口：</translation>
    </message>
    <message>
        <source>Please enter your mail server port number, normally it is &apos;25&apos;.</source>
        <translation>请输入邮件服务器的端口号，通常为“25”。</translation>
    </message>
    <message>
        <source>Sender E-mail:</source>
        <translation>发件人电子邮件：</translation>
    </message>
    <message>
        <source>Please enter the sender&apos;s e-mail address, such as &apos;someone@example.com&apos;.</source>
        <translation>请输入发件人的电子邮件地址，例如“someone@example.com”。</translation>
    </message>
    <message>
        <source>Sender Username:</source>
        <translation>发件人用户名：</translation>
    </message>
    <message>
        <source>Please enter the sender&apos;s username, such as &apos;tester&apos;.</source>
        <translation>请输入发件人的用户名，例如“tester”。</translation>
    </message>
    <message>
        <source>Sender Password:</source>
        <translation>发件人密码：</translation>
    </message>
    <message>
        <source>Please enter the sender&apos;s password. The password will be authenticated by the specified mail server when sending mail.</source>
        <translation>请输入发件人的密码。发送邮件时，指定的邮件服务器将验证此密码。</translation>
    </message>
    <message>
        <source>Recipient E-mail(s):</source>
        <translation>收件人电子邮件：</translation>
    </message>
    <message>
        <source>Please enter the recipients&apos; e-mail addresses. Multiple recipients&apos; e-mail addresses are separated by &apos;;&apos;.</source>
        <translation>请输入收件人的电子邮件地址。多个收件人的电子邮件地址以“;”分隔。</translation>
    </message>
    <message>
        <source>RAID in broken mode</source>
        <translation>RAID 处于失效状态</translation>
    </message>
    <message>
        <source>Rebuilding process fails</source>
        <translation>重建失败</translation>
    </message>
    <message>
        <source>Data Read/write fails</source>
        <translation>数据读写失败</translation>
    </message>
    <message>
        <source>RAID in degrade mode</source>
        <translation>RAID 处于降级状态</translation>
    </message>
    <message>
        <source>The temperature is abnormal</source>
        <translation>温度异常</translation>
    </message>
    <message>
        <source>The voltage is abnormal</source>
        <translation>电压异常</translation>
    </message>
    <message>
        <source>The fan speed is abnormal</source>
        <translation>风扇转速异常</translation>
    </message>
    <message>
        <source>Disk unplugged</source>
        <translation>磁盘已拔出</translation>
    </message>
    <message>
        <source>A RAID is deleted</source>
        <translation>RAID 已删除</translation>
    </message>
    <message>
        <source>Disk Inserted</source>
        <translation>磁盘已插入</translation>
    </message>
    <message>
        <source>Rebuilding process finishes</source>
        <translation>重建完成</translation>
    </message>
    <message>
        <source>A new RAID is created</source>
        <translation>已创建新 RAID</translation>
    </message>
    <message>
        <source>A spare disk is added</source>
        <translation>已添加备用盘</translation>
    </message>
    <message>
        <source>A spare disk is deleted</source>
        <translation>已删除备用盘</translation>
    </message>
    <message>
        <source>Select event(s) for notification:</source>
        <translation>选择要通知的事件：</translation>
    </message>
    <message>
        <source>Select all events</source>
        <translation>选择全部事件</translation>
    </message>
    <message>
        <source>Clear all events</source>
        <translation>取消选择全部事件</translation>
    </message>
    <message>
        <source>Send Mail &amp;Test</source>
        <translation>发送测试邮件(&amp;T)</translation>
    </message>
    <message>
        <source>Send a mail to the specified recipient(s) for testing...</source>
        <translation>向指定的收件人发送测试邮件……</translation>
    </message>
    <message>
        <source>&amp;Load From Profile</source>
        <translation>从配置文件加载(&amp;L)</translation>
    </message>
    <message>
        <source>Load the mail settings from a profile...</source>
        <translation>从配置文件加载邮件设置……</translation>
    </message>
    <message>
        <source>&amp;Save To Profile</source>
        <translation>保存到配置文件(&amp;S)</translation>
    </message>
    <message>
        <source>Save the mail settings to a profile...</source>
        <translation>将邮件设置保存到配置文件……</translation>
    </message>
    <message>
        <source>Apply the specified e-mail notification settings and event settings...</source>
        <translation>应用指定的邮件通知设置和事件设置……</translation>
    </message>
    <message>
        <source>Cancel the specified e-mail notification settings and event settings...</source>
        <translation>取消指定的邮件通知设置和事件设置……</translation>
    </message>
    <message>
        <source>Fail to write the profile!</source>
        <translation>无法写入配置文件！</translation>
    </message>
    <message>
        <source>Fail to open the profile!</source>
        <translation>无法打开配置文件！</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>配置文件</translation>
    </message>
    <message>
        <source>The SMTP server name is empty. Please enter the SMTP server name.</source>
        <translation>SMTP 服务器名称为空。请输入 SMTP 服务器名称。</translation>
    </message>
    <message>
        <source>The SMTP server port number is empty. Please enter the SMTP port number.</source>
        <translation>SMTP 服务器端口号为空。请输入 SMTP 端口号。</translation>
    </message>
    <message>
        <source>The sender is empty. Please enter the sender.</source>
        <translation>发件人为空。请输入发件人。</translation>
    </message>
    <message>
        <source>The recipient is empty. Please enter the recipient(s).</source>
        <translation>收件人为空。请输入收件人。</translation>
    </message>
    <message>
        <source>Apply the email notification and event settings successfully.</source>
        <translation>已成功应用邮件通知和事件设置。</translation>
    </message>
    <message>
        <source>Load the mail settings from the profile</source>
        <translation>从配置文件加载邮件设置</translation>
    </message>
    <message>
        <source>Save the mail settings to the profile</source>
        <translation>将邮件设置保存到配置文件</translation>
    </message>
    <message>
        <source>It has sent a test mail to the specified recipient(s) already.</source>
        <translation>已向指定的收件人发送测试邮件。</translation>
    </message>
</context>
<context>
    <name>EventLogPage</name>
    <message>
        <source>No.</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>Issued Module</source>
        <translation>事件来源</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期时间</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>消息</translation>
    </message>
    <message>
        <source>&amp;Save To File</source>
        <translation>保存到文件(&amp;S)</translation>
    </message>
    <message>
        <source>Save the event logs to a file...</source>
        <translation>将事件日志保存到文件……</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>清除(&amp;C)</translation>
    </message>
    <message>
        <source>Clear all the event logs...</source>
        <translation>清除所有事件日志……</translation>
    </message>
    <message>
        <source>No event logs!</source>
        <translation>没有事件日志！</translation>
    </message>
    <message>
        <source>Save the event logs to a file</source>
        <translation>将事件日志保存到文件</translation>
    </message>
    <message>
        <source>Log file</source>
        <translation>日志文件</translation>
    </message>
    <message>
        <source>Fail to save the event logs!</source>
        <translation>无法保存事件日志！</translation>
    </message>
    <message>
        <source>Pressing &lt;Clear&gt; button will result in all previous event logs being deleted permanently.
Do you want to continue it?</source>
        <translation>按下“清除”按钮将永久删除之前的所有事件日志。
是否继续？</translation>
    </message>
    <message>
        <source>The event log file could not be deleted (%1).
Its events will be shown again at the next start.</source>
        <translation>无法删除事件日志文件（%1）。
下次启动时将再次显示其中的事件。</translation>
    </message>
</context>
<context>
    <name>FirmwarePage</name>
    <message>
        <source>Update the firmware successfully! Please shutdown the system and then restart it to take effect!</source>
        <translation>固件更新成功！请关闭系统后重新启动，使其生效！</translation>
    </message>
    <message>
        <source>Fail to read the firmware file!</source>
        <translation>无法读取固件文件！</translation>
    </message>
    <message>
        <source>Fail to open the firmware file!</source>
        <translation>无法打开固件文件！</translation>
    </message>
    <message>
        <source>Incorrect vendor id! Fail to update the firmware!</source>
        <translation>供应商 ID 不正确！固件更新失败！</translation>
    </message>
    <message>
        <source>Incorrect chip id! Fail to update the firmware!</source>
        <translation>芯片 ID 不正确！固件更新失败！</translation>
    </message>
    <message>
        <source>Incorrect header id! Fail to update the firmware!</source>
        <translation>文件头 ID 不正确！固件更新失败！</translation>
    </message>
    <message>
        <source>Incorrect product id! Fail to update the firmware!</source>
        <translation>产品 ID 不正确！固件更新失败！</translation>
    </message>
    <message>
        <source>Incorrect chip version! Fail to update the firmware!</source>
        <translation>芯片版本不正确！固件更新失败！</translation>
    </message>
    <message>
        <source>Incorrect binary format! Fail to update the firmware!</source>
        <translation>二进制格式不正确！固件更新失败！</translation>
    </message>
    <message>
        <source>Incorrect product name! Fail to update the firmware!</source>
        <translation>产品名称不正确！固件更新失败！</translation>
    </message>
    <message>
        <source>Incorrect manufacturer name! Fail to update the firmware!</source>
        <translation>制造商名称不正确！固件更新失败！</translation>
    </message>
    <message>
        <source>Incorrect file checksum! Fail to update the firmware!</source>
        <translation>文件校验和不正确！固件更新失败！</translation>
    </message>
    <message>
        <source>Incorrect interface! Fail to update the firmware!</source>
        <translation>接口不正确！固件更新失败！</translation>
    </message>
    <message>
        <source>Incorrect commands! Fail to update the firmware!</source>
        <translation>命令不正确！固件更新失败！</translation>
    </message>
    <message>
        <source>Fail to erase the flash!</source>
        <translation>无法擦除闪存！</translation>
    </message>
    <message>
        <source>Fail to read the flash!</source>
        <translation>无法读取闪存！</translation>
    </message>
    <message>
        <source>Fail to write the flash!</source>
        <translation>无法写入闪存！</translation>
    </message>
    <message>
        <source>Incorrect RAID IC type! Fail to update the flash!</source>
        <translation>RAID IC 类型不正确！闪存更新失败！</translation>
    </message>
    <message>
        <source>Fail to verify the flash!</source>
        <translation>无法校验闪存！</translation>
    </message>
    <message>
        <source>Unknown error! Fail to update the firmware!</source>
        <translation>未知错误！固件更新失败！</translation>
    </message>
    <message>
        <source>Please update the firmware again!</source>
        <translation>请再次更新固件！</translation>
    </message>
    <message>
        <source>Please don&apos;t restart the system unless you update the firmware successfully!</source>
        <translation>在固件更新成功之前，请不要重新启动系统！</translation>
    </message>
    <message>
        <source>Select Firmware:</source>
        <translation>选择固件：</translation>
    </message>
    <message>
        <source>&amp;Browse</source>
        <translation>浏览(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Update</source>
        <translation>更新(&amp;U)</translation>
    </message>
    <message>
        <source>No Firmware Information</source>
        <translation>没有固件信息</translation>
    </message>
    <message>
        <source>Product Name</source>
        <translation>产品名称</translation>
    </message>
    <message>
        <source>Firmware Version</source>
        <translation>固件版本</translation>
    </message>
    <message>
        <source>Manufacturer</source>
        <translation>制造商</translation>
    </message>
    <message>
        <source>Flash Number</source>
        <translation>闪存数量</translation>
    </message>
    <message>
        <source>Select firmware file</source>
        <translation>选择固件文件</translation>
    </message>
    <message>
        <source>binary file</source>
        <translation>二进制文件</translation>
    </message>
    <message>
        <source>Firmware Update</source>
        <translation>固件更新</translation>
    </message>
    <message>
        <source>The product name in the specified firmware binary file is mismatched with the controller firmware.
Do you want to continue it?</source>
        <translation>指定的固件二进制文件中的产品名称与控制器固件不一致。
是否继续？</translation>
    </message>
    <message>
        <source>The previous firmware update has not finished yet.
Please do it again when the previous firmware update has finished.</source>
        <translation>上一次固件更新尚未完成。
请在上一次固件更新完成后再执行。</translation>
    </message>
    <message>
        <source>No firmware file is selected. Please select a firmware file for update.</source>
        <translation>未选择固件文件。请选择要更新的固件文件。</translation>
    </message>
</context>
<context>
    <name>KVRaidMgrDlg</name>
    <message>
        <source>Minimize window</source>
        <translation>最小化窗口</translation>
    </message>
    <message>
        <source>Close window</source>
        <translation>关闭窗口</translation>
    </message>
    <message>
        <source>Turn off the buzzer</source>
        <translation>关闭蜂鸣器</translation>
    </message>
    <message>
        <source>Basic mode</source>
        <translation>基本模式</translation>
    </message>
    <message>
        <source>Advanced mode</source>
        <translation>高级模式</translation>
    </message>
    <message>
        <source>&amp;Open window</source>
        <translation>打开窗口(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Close window</source>
        <translation>关闭窗口(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>退出(&amp;Q)</translation>
    </message>
    <message>
        <source>About %1 ...</source>
        <comment>tool tip; %1 is the product name</comment>
        <translation>关于 %1……</translation>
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
        <translation>磁盘 %1（%2%）</translation>
    </message>
    <message>
        <source>&amp;About %1</source>
        <comment>tray menu; %1 is the product name</comment>
        <translation>关于 %1(&amp;A)</translation>
    </message>
</context>
<context>
    <name>ProgressMessage</name>
    <message>
        <source>Doing RAID Configuration need some time. Please wait...</source>
        <translation>RAID 配置需要一些时间，请稍候……</translation>
    </message>
    <message>
        <source>RAID Configuration fail! Please retry it.</source>
        <translation>RAID 配置失败！请重试。</translation>
    </message>
    <message>
        <source>The host controller doesn&apos;t detect the device change. Please reboot the system to make the RAID configuration take effect.
Do you want to reboot the system now?</source>
        <translation>主机控制器未检测到设备变化。请重新启动系统以使 RAID 配置生效。
是否立即重新启动系统？</translation>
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
        <translation>属性名称</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>当前值</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>阈值</translation>
    </message>
    <message>
        <source>Worst</source>
        <translation>最差值</translation>
    </message>
    <message>
        <source>No SMART info for the controller</source>
        <translation>控制器无 SMART 信息</translation>
    </message>
    <message>
        <source>No SMART info for this RAID</source>
        <translation>此 RAID 无 SMART 信息</translation>
    </message>
    <message>
        <source>No SMART info for this disk</source>
        <translation>此磁盘无 SMART 信息</translation>
    </message>
</context>
<context>
    <name>RaidDiskPage</name>
    <message>
        <source>Information</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Press this button to identify the disk.</source>
        <translation>按此按钮可识别磁盘。</translation>
    </message>
    <message>
        <source>Model Name</source>
        <translation>型号</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>序列号</translation>
    </message>
    <message>
        <source>Firmware Version</source>
        <translation>固件版本</translation>
    </message>
    <message>
        <source>Capacity</source>
        <translation>容量</translation>
    </message>
    <message>
        <source>Unreleased Capacity</source>
        <translation>未分配容量</translation>
    </message>
    <message>
        <source>RAID Level</source>
        <translation>RAID 级别</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Plugged Member(s)</source>
        <translation>已插入的成员</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>高级</translation>
    </message>
    <message>
        <source>Please press this item to browse the advanced information.</source>
        <translation>按此项可浏览高级信息。</translation>
    </message>
    <message>
        <source>Controller Information</source>
        <translation>控制器信息</translation>
    </message>
    <message>
        <source>Press this button to identify the controller.</source>
        <translation>按此按钮可识别控制器。</translation>
    </message>
    <message>
        <source>RAID Information</source>
        <translation>RAID 信息</translation>
    </message>
    <message>
        <source>Press this button to identify the RAID disk(s).</source>
        <translation>按此按钮可识别 RAID 磁盘。</translation>
    </message>
    <message>
        <source>Disk Information</source>
        <translation>磁盘信息</translation>
    </message>
    <message>
        <source>No disks or RAID could be identified!</source>
        <translation>没有可识别的磁盘或 RAID！</translation>
    </message>
    <message>
        <source>No disks or RAID!</source>
        <translation>没有磁盘或 RAID！</translation>
    </message>
</context>
<context>
    <name>RaidMiscSettingPage</name>
    <message>
        <source>RAID Stand-by Timer Settings</source>
        <translation>RAID 待机计时器设置</translation>
    </message>
    <message>
        <source>Please enter a value between 0 and 10922 (minutes):</source>
        <translation>请输入 0 到 10922 之间的值（分钟）：</translation>
    </message>
    <message>
        <source> minute(s)</source>
        <translation> 分钟</translation>
    </message>
    <message>
        <source>After idling for the specified minutes, the RAID disks will enter into the stand-by mode.</source>
        <translation>空闲达到指定的分钟数后，RAID 磁盘将进入待机模式。</translation>
    </message>
    <message>
        <source>RAID Rebuild Priority Settings</source>
        <translation>RAID 重建优先级设置</translation>
    </message>
    <message>
        <source>Please select a value from the slider:</source>
        <translation>请用滑块选择一个值：</translation>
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
        <translation>RAID 重建优先级越高，重建过程完成得越快。</translation>
    </message>
    <message>
        <source>Apply the specified RAID settings...</source>
        <translation>应用指定的 RAID 设置……</translation>
    </message>
    <message>
        <source>Cancel the specified RAID settings...</source>
        <translation>取消指定的 RAID 设置……</translation>
    </message>
    <message>
        <source>No RAID is selected!</source>
        <translation>未选择 RAID！</translation>
    </message>
    <message>
        <source>The previous Raid settings process has not finished yet.
Please do it again when the previous Raid settings process has finished.</source>
        <translation>上一次 RAID 设置尚未完成。
请在上一次 RAID 设置完成后再执行。</translation>
    </message>
    <message>
        <source>No update! Nothing is done!</source>
        <translation>没有更改！未执行任何操作！</translation>
    </message>
    <message>
        <source>Apply the RAID standby timer settings successfully.</source>
        <translation>已成功应用 RAID 待机计时器设置。</translation>
    </message>
    <message>
        <source>Fail to apply the RAID standby timer settings!</source>
        <translation>无法应用 RAID 待机计时器设置！</translation>
    </message>
    <message>
        <source>Apply the RAID rebuild priority settings successfully.</source>
        <translation>已成功应用 RAID 重建优先级设置。</translation>
    </message>
    <message>
        <source>Fail to apply the RAID rebuild priority settings!</source>
        <translation>无法应用 RAID 重建优先级设置！</translation>
    </message>
</context>
<context>
    <name>SetupEngine</name>
    <message>
        <source>Fail to write %1!
%2</source>
        <translation>无法写入 %1！
%2</translation>
    </message>
    <message>
        <source>Fail to start %1!</source>
        <translation>无法启动 %1！</translation>
    </message>
    <message>
        <source>The folder %1 is a symbolic link; the setup leaves it alone.</source>
        <translation>文件夹 %1 是符号链接，安装程序不会改动它。</translation>
    </message>
    <message>
        <source>Fail to create the folder %1!</source>
        <translation>无法创建文件夹 %1！</translation>
    </message>
    <message>
        <source>Fail to copy %1!</source>
        <translation>无法复制 %1！</translation>
    </message>
    <message>
        <source>Fail to write the Run registry key!</source>
        <translation>无法写入 Run 注册表项！</translation>
    </message>
    <message>
        <source>Fail to create the registry key %1!
%2</source>
        <translation>无法创建注册表项 %1！
%2</translation>
    </message>
    <message>
        <source>Fail to write the UninstallString registry key!</source>
        <translation>无法写入 UninstallString 注册表项！</translation>
    </message>
    <message>
        <source>Fail to write the DisplayName registry key!</source>
        <translation>无法写入 DisplayName 注册表项！</translation>
    </message>
    <message>
        <source>Fail to write the DisplayIcon registry key!</source>
        <translation>无法写入 DisplayIcon 注册表项！</translation>
    </message>
    <message>
        <source>Fail to write the DisplayVersion registry key!</source>
        <translation>无法写入 DisplayVersion 注册表项！</translation>
    </message>
    <message>
        <source>Fail to remove the registry key %1!
%2</source>
        <translation>无法删除注册表项 %1！
%2</translation>
    </message>
    <message>
        <source>Fail to remove the Run registry key!
%1</source>
        <translation>无法删除 Run 注册表项！
%1</translation>
    </message>
    <message>
        <source>Fail to install the service!</source>
        <translation>无法安装服务！</translation>
    </message>
    <message>
        <source>Fail to remove the installed files!</source>
        <translation>无法删除已安装的文件！</translation>
    </message>
    <message>
        <source>The package is incomplete: %1 is missing or is not a regular file that can be read. Nothing was installed.</source>
        <translation>安装包不完整：%1 不存在，或不是可读取的普通文件。未安装任何内容。</translation>
    </message>
    <message>
        <source>Fail to remove %1!</source>
        <translation>无法删除 %1！</translation>
    </message>
    <message>
        <source>The removal of %1 as %2 did not run to its end.</source>
        <translation>以 %2 身份卸载 %1 的操作未能完成。</translation>
    </message>
    <message>
        <source>Nothing was removed: %1 cannot change the installation %2 or the settings store %3.</source>
        <translation>未删除任何内容：%1 无法更改安装 %2 或设置存储 %3。</translation>
    </message>
    <message>
        <source>Nothing was removed: the setup cannot act as %1 to look at that user&apos;s installation %2.</source>
        <translation>未删除任何内容：安装程序无法以 %1 身份运行，因此无法查看该用户的安装 %2。</translation>
    </message>
    <message>
        <source>Nothing was removed: %1 is not a registered installation. The installation of %2 registered in %3 is %4.</source>
        <translation>未删除任何内容：%1 不是已注册的安装。在 %3 中注册的 %2 的安装是 %4。</translation>
    </message>
    <message>
        <source>Nothing was removed: %1 is not a registered installation. No installation of %2 is registered in %3.</source>
        <translation>未删除任何内容：%1 不是已注册的安装。%3 中没有注册 %2 的安装。</translation>
    </message>
    <message>
        <source>The installation folder &quot;%1&quot; is not a full path.</source>
        <translation>安装文件夹“%1”不是完整路径。</translation>
    </message>
    <message>
        <source>Uninstall %1</source>
        <translation>卸载 %1</translation>
    </message>
    <message>
        <source>No language file of the setup program can be read beside %1.</source>
        <translation>无法读取 %1 旁边的安装程序语言文件。</translation>
    </message>
    <message>
        <source>Error loading bitmap</source>
        <translation>加载位图时出错。</translation>
    </message>
    <message>
        <source>The wizard needs a display; &quot;%1 s&quot; installs without one.</source>
        <translation>向导需要显示器；“%1 s”可在没有显示器的情况下安装。</translation>
    </message>
    <message>
        <source>This installation was made for all users; remove it as root, for example with sudo.</source>
        <translation>此安装适用于所有用户；请以 root 身份卸载，例如使用 sudo。</translation>
    </message>
    <message>
        <source>No installation was found in %1.</source>
        <translation>在 %1 中找不到安装。</translation>
    </message>
    <message>
        <source>The value &quot;%2&quot; of %1 in setup.ini cannot be used: it must not be empty or &quot;.&quot;, or hold &quot;/&quot;, &quot;\&quot;, &quot;..&quot;, &quot;%&quot;, a quote, a backquote or a control character.</source>
        <translation>setup.ini 中 %1 的值“%2”无法使用：它不能为空或为“.”，也不能包含“/”、“\”、“..”、“%”、引号、反引号或控制字符。</translation>
    </message>
    <message>
        <source>The value &quot;%2&quot; of %1 in setup.ini cannot be used: it must not be empty or &quot;.&quot;, or hold &quot;/&quot;, &quot;..&quot;, a quote, a backquote or a control character.</source>
        <translation>setup.ini 中 %1 的值“%2”无法使用：它不能为空或为“.”，也不能包含“/”、“..”、引号、反引号或控制字符。</translation>
    </message>
    <message>
        <source>The value of %1 in setup.ini is too long for a file name: %2 bytes, at most %3.</source>
        <translation>setup.ini 中 %1 的值作为文件名太长：%2 字节，最多 %3 字节。</translation>
    </message>
    <message>
        <source>The installation folder &quot;%1&quot; cannot be used: menus and autostart cannot start a program from a folder whose path holds &quot;%&quot;.</source>
        <translation>安装文件夹“%1”无法使用：菜单和自动启动无法从路径中包含“%”的文件夹启动程序。</translation>
    </message>
    <message>
        <source>The desktop entry was skipped: the folder %1 holds the menu or autostart entries.</source>
        <translation>已跳过桌面项：文件夹 %1 存放菜单或自动启动项。</translation>
    </message>
    <message>
        <source>The desktop entry was skipped: %1 cannot write the folder %2.</source>
        <translation>已跳过桌面项：%1 无法写入文件夹 %2。</translation>
    </message>
    <message>
        <source>The manager %1 is still running and could not be closed. Close it, then try again.</source>
        <translation>管理程序 %1 仍在运行，无法将其关闭。请关闭它后重试。</translation>
    </message>
    <message>
        <source>The wizard cannot open the display %1; &quot;%2 s&quot; installs without one.</source>
        <translation>向导无法打开显示器 %1；“%2 s”可在没有显示器的情况下安装。</translation>
    </message>
    <message>
        <source>Another installation or removal is changing the settings store %1; nothing was changed. Try again once it has ended.</source>
        <translation>另一个安装或卸载正在更改设置存储 %1；未更改任何内容。请在其结束后再试一次。</translation>
    </message>
    <message>
        <source>The settings store %1 cannot be locked: %2</source>
        <translation>无法锁定设置存储 %1：%2</translation>
    </message>
    <message>
        <source>Fail to write the %1 registry key!</source>
        <translation>无法写入 %1 注册表项！</translation>
    </message>
    <message>
        <source>The wizard cannot start the display platform %1: it has no screen; &quot;%2 s&quot; installs without one.</source>
        <translation>向导无法启动显示平台 %1：它没有屏幕；“%2 s”可在没有显示器的情况下安装。</translation>
    </message>
    <message>
        <source>The settings store %1 is not used: other users may write the folder %2. Nothing was changed.</source>
        <translation>未使用设置存储 %1：其他用户可以写入文件夹 %2。未更改任何内容。</translation>
    </message>
    <message>
        <source>The removal wizard cannot start the display platform %1: it has no screen.</source>
        <translation>卸载向导无法启动显示平台 %1：它没有屏幕。</translation>
    </message>
    <message>
        <source>The removal wizard cannot open the display %1.</source>
        <translation>卸载向导无法打开显示器 %1。</translation>
    </message>
    <message>
        <source>The removal wizard needs a display.</source>
        <translation>卸载向导需要显示器。</translation>
    </message>
    <message>
        <source>Another copy of the setup program is already running; this one ends without changing anything.</source>
        <translation>安装程序的另一个副本已在运行；此副本不做任何更改即结束。</translation>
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
        <translation>属性名称</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>当前值</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>阈值</translation>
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
        <translation>邮件未发送：发件人或收件人地址中含有换行符、控制字符、尖括号或非 ASCII 字符。</translation>
    </message>
    <message>
        <source>The mail was not sent: the subject holds a line break or a control character.</source>
        <translation>邮件未发送：主题中含有换行符或控制字符。</translation>
    </message>
    <message>
        <source>The mail was not sent: no recipient is given.</source>
        <translation>邮件未发送：未指定收件人。</translation>
    </message>
    <message>
        <source>The mail was not sent: the user name or password holds a line break or a control character.</source>
        <translation>邮件未发送：用户名或密码中含有换行符或控制字符。</translation>
    </message>
    <message>
        <source>The %1 server %2 sent a reply that is too long.</source>
        <translation>%1 服务器 %2 返回的应答过长。</translation>
    </message>
    <message>
        <source>Malformed reply from %1 server %2:

%3</source>
        <translation>%1 服务器 %2 返回了格式错误的应答：

%3</translation>
    </message>
    <message>
        <source>The SMTP server %1 offers no encryption, so the user name and password were not sent.</source>
        <translation>SMTP 服务器 %1 不提供加密，因此未发送用户名和密码。</translation>
    </message>
    <message>
        <source>The POP server %1 offers no encryption, so the password was not sent.</source>
        <translation>POP 服务器 %1 不提供加密，因此未发送密码。</translation>
    </message>
    <message>
        <source>The certificate of the %1 server %2 is not trusted:

%3</source>
        <translation>%1 服务器 %2 的证书不受信任：

%3</translation>
    </message>
    <message>
        <source>No encrypted connection to the %1 server %2 could be set up:

%3</source>
        <translation>无法与 %1 服务器 %2 建立加密连接：

%3</translation>
    </message>
    <message>
        <source>Cannot connect to the %1 server %2:

%3</source>
        <translation>无法连接到 %1 服务器 %2：

%3</translation>
    </message>
    <message>
        <source>The connection to the %1 server %2 was lost:

%3</source>
        <translation>与 %1 服务器 %2 的连接已断开：

%3</translation>
    </message>
    <message>
        <source>The %1 server %2 did not answer in time.</source>
        <translation>%1 服务器 %2 未在规定时间内应答。</translation>
    </message>
    <message>
        <source>Unexpected reply from SMTP server:

</source>
        <translation>SMTP 服务器返回了意外的应答：

</translation>
    </message>
    <message>
        <source>Unexpected reply from POP server:

</source>
        <translation>POP 服务器返回了意外的应答：

</translation>
    </message>
    <message>
        <source>EMail Notification</source>
        <translation>邮件通知</translation>
    </message>
    <message>
        <source>The mail was not sent: the address %1 is too long for a header line of a mail (at most %2 characters).</source>
        <translation>邮件未发送：地址 %1 太长，一行邮件头放不下（最多 %2 个字符）。</translation>
    </message>
</context>
<context>
    <name>SysInfoPage</name>
    <message>
        <source>No System Information</source>
        <translation>无系统信息</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>温度</translation>
    </message>
    <message>
        <source>Fan Speed</source>
        <translation>风扇转速</translation>
    </message>
    <message>
        <source>Voltage</source>
        <translation>电压</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>Abnormal</source>
        <translation>异常</translation>
    </message>
</context>
<context>
    <name>SystemInfoWindow</name>
    <message>
        <source>No System Information</source>
        <translation>无系统信息</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>温度</translation>
    </message>
    <message>
        <source>Fan Speed</source>
        <translation>风扇转速</translation>
    </message>
    <message>
        <source>Voltage</source>
        <translation>电压</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>Abnormal</source>
        <translation>异常</translation>
    </message>
</context>
</TS>
