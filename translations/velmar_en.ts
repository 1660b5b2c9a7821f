<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AboutDialog</name>
    <message>
        <source>AboutDialog</source>
        <translation>About</translation>
    </message>
    <message>
        <source>background-color: rgb(255, 255, 255);</source>
        <translation>background-color: rgb(255, 255, 255);</translation>
    </message>
    <message>
        <source>version:        1.2.0
edition:        Velmar Desktop Client
system:        LINUX
maker:        Velmar Software Ltd.
tel:        +86 10 5555 0188
web:        www.velmar.example
Copyright (C) 2026 Velmar Software Ltd.
All rights reserved. This program is protected
by copyright law and international treaties.</source>
        <translation>Version:        1.2.0
Edition:        Velmar Desktop Client
System:        Linux
Maker:        Velmar Software Ltd.
Phone:        +86 10 5555 0188
Web:        www.velmar.example
Copyright (C) 2026 Velmar Software Ltd.
All rights reserved. This program is protected
by copyright law and international treaties.</translation>
    </message>
</context>
<context>
    <name>AddServerDialog</name>
    <message>
        <source>设置服务器</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>服务器</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>用户名</source>
        <translation>User name</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>域名</source>
        <translation>Domain</translation>
    </message>
    <message>
        <source>分辨率</source>
        <translation>Resolution</translation>
    </message>
    <message>
        <source>600x480</source>
        <translation>600x480</translation>
    </message>
    <message>
        <source>800x600</source>
        <translation>800x600</translation>
    </message>
    <message>
        <source>1024x768</source>
        <translation>1024x768</translation>
    </message>
    <message>
        <source>1366x768</source>
        <translation>1366x768</translation>
    </message>
    <message>
        <source>色深</source>
        <translation>Color depth</translation>
    </message>
    <message>
        <source>8</source>
        <translation>8</translation>
    </message>
    <message>
        <source>16</source>
        <translation>16</translation>
    </message>
    <message>
        <source>24</source>
        <translation>24</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Velmar虚拟化系统</source>
        <translation>Velmar Virtualization</translation>
    </message>
    <message>
        <source>登陆</source>
        <translation>Log in</translation>
    </message>
    <message>
        <source>保存用户名密码</source>
        <translation>Save user name and password</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>自动登陆</source>
        <translation>Log in automatically</translation>
    </message>
    <message>
        <source>border-image: url(:/new/prefix1/images/bg1.png);</source>
        <translation>border-image: url(:/new/prefix1/images/bg1.png);</translation>
    </message>
    <message>
        <source>登    陆</source>
        <translation>Log in</translation>
    </message>
    <message>
        <source>depth</source>
        <translation>Color depth</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>resolution</source>
        <translation>Resolution</translation>
    </message>
    <message>
        <source>端口号</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>用户名</source>
        <translation>User name</translation>
    </message>
    <message>
        <source>server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>域名</source>
        <translation>Domain</translation>
    </message>
    <message>
        <source>600x480</source>
        <translation>600x480</translation>
    </message>
    <message>
        <source>800x600</source>
        <translation>800x600</translation>
    </message>
    <message>
        <source>1024x768</source>
        <translation>1024x768</translation>
    </message>
    <message>
        <source>1366x768</source>
        <translation>1366x768</translation>
    </message>
    <message>
        <source>8</source>
        <translation>8</translation>
    </message>
    <message>
        <source>16</source>
        <translation>16</translation>
    </message>
    <message>
        <source>24</source>
        <translation>24</translation>
    </message>
    <message>
        <source>border-image: url(:/new/prefix1/images/bt1.png);</source>
        <translation>border-image: url(:/new/prefix1/images/bt1.png);</translation>
    </message>
    <message>
        <source>服务器</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>应用列表</source>
        <translation>Applications</translation>
    </message>
    <message>
        <source>back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>resume</source>
        <translation>Force restart</translation>
    </message>
    <message>
        <source>poweroff</source>
        <translation>Shut down</translation>
    </message>
    <message>
        <source>restart</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>hungup</source>
        <translation>Force off</translation>
    </message>
    <message>
        <source>poweron</source>
        <translation>Power on</translation>
    </message>
    <message>
        <source>border-image: url(:/new/prefix1/images/logo.png);</source>
        <translation>border-image: url(:/new/prefix1/images/logo.png);</translation>
    </message>
    <message>
        <source>set</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>setting</source>
        <translation>Settings...</translation>
    </message>
    <message>
        <source>about</source>
        <translation>About</translation>
    </message>
    <message>
        <source>help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>save user name and password</source>
        <translation>Save user name and password</translation>
    </message>
    <message>
        <source>do not save user name and password</source>
        <translatorcomment>A check box label that flips to its negation reads as the opposite in English; the tick says whether.</translatorcomment>
        <translation>Save user name and password</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>User name can not be empty!</source>
        <translation>Please enter a user name first.</translation>
    </message>
    <message>
        <source>Password can not be empty!</source>
        <translation>Please enter a password first.</translation>
    </message>
    <message>
        <source>用户: </source>
        <translation>User: </translation>
    </message>
    <message>
        <source>服务器: </source>
        <translation>Server: </translation>
    </message>
    <message>
        <source>info</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>请先登录！！！</source>
        <translation>Please log in first.</translation>
    </message>
    <message>
        <source>没有找到桌面！！！</source>
        <translation>No desktop found.</translation>
    </message>
    <message>
        <source>用户名密码错误！！！</source>
        <translation>Wrong user name or password.</translation>
    </message>
    <message>
        <source>请设置服务器和端口号！！！</source>
        <translation>Please choose a server first (servers are set up in Settings).</translation>
    </message>
    <message>
        <source>请输入用户名和密码！！！</source>
        <translation>Please enter your user name and password.</translation>
    </message>
    <message>
        <source>正在登陆： </source>
        <translation>Logging in to </translation>
    </message>
    <message>
        <source>请稍等...</source>
        <translation>Please wait...</translation>
    </message>
    <message>
        <source>the server is abnormity, can&apos;t connect this server,change one other please!</source>
        <translation>Cannot connect to the server. Please choose another server.</translation>
    </message>
    <message>
        <source>请选择一个选项！！！</source>
        <translation>Please select a desktop first.</translation>
    </message>
    <message>
        <source>power on </source>
        <translation>Powering on the desktop</translation>
    </message>
    <message>
        <source>please waitting...</source>
        <translation>Please wait...</translation>
    </message>
    <message>
        <source>不能启动,请稍等</source>
        <translation>The desktop cannot be powered on now. Please wait and try again.</translation>
    </message>
    <message>
        <source>关机</source>
        <translation>Shutting down the desktop</translation>
    </message>
    <message>
        <source>请等待...</source>
        <translation>Please wait...</translation>
    </message>
    <message>
        <source>不能执行，请稍等！！！</source>
        <translation>The desktop cannot be shut down now. Please wait and try again.</translation>
    </message>
    <message>
        <source>重新启动 </source>
        <translation>Restarting the desktop</translation>
    </message>
    <message>
        <source>不能启动,请等一分钟</source>
        <translation>The desktop cannot be restarted now. Please wait a minute and try again.</translation>
    </message>
    <message>
        <source>挂了 </source>
        <translation>Forcing the desktop off</translation>
    </message>
    <message>
        <source>无法操作，请等待！！！</source>
        <translation>The desktop cannot be forced off now. Please wait and try again.</translation>
    </message>
    <message>
        <source>简介 </source>
        <translation>Force-restarting the desktop</translation>
    </message>
    <message>
        <source>不能操作，请等待</source>
        <translation>The desktop cannot be force-restarted now. Please wait and try again.</translation>
    </message>
    <message>
        <source>正在启动shell会话</source>
        <translation>Starting the remote session...</translation>
    </message>
    <message>
        <source>正在启动虚拟应用</source>
        <translation>Starting the application...</translation>
    </message>
    <message>
        <source>启动虚拟应用成功</source>
        <translation>The application has started.</translation>
    </message>
    <message>
        <source>不能打开这个服务器，请选择其他服务器！</source>
        <translation>The server cannot start this entry. Please choose another one.</translation>
    </message>
    <message>
        <source>can not connect this desktop,please change other desktop</source>
        <translation>Cannot connect to this desktop. Please choose another one.</translation>
    </message>
    <message>
        <source>无法解析服务器地址 %1：%2</source>
        <translation>Cannot resolve the server address %1: %2</translation>
    </message>
    <message>
        <source>无法启动远程桌面程序：%1</source>
        <translation>Cannot start the remote desktop program: %1</translation>
    </message>
    <message>
        <source>无法创建或打开它</source>
        <translation>it cannot be created or opened</translation>
    </message>
    <message>
        <source>它不是文件夹</source>
        <translation>it is not a folder</translation>
    </message>
    <message>
        <source>它是一个符号链接</source>
        <translation>it is a symbolic link</translation>
    </message>
    <message>
        <source>它属于另一个用户</source>
        <translation>it belongs to another user</translation>
    </message>
    <message>
        <source>不能使用共享文件夹 %1：%2。
本次运行的服务器配置和应答只保存在一个临时文件夹中，退出时删除。</source>
        <translation>The shared folder %1 cannot be used: %2.
This run keeps its server settings and replies in a temporary folder that is removed when the client ends.</translation>
    </message>
    <message>
        <source>客户端已经在运行。</source>
        <translation>The client is already running.</translation>
    </message>
    <message>
        <source>连接被拒绝</source>
        <translation>the connection was refused</translation>
    </message>
    <message>
        <source>找不到服务器</source>
        <translation>the server&apos;s name was not found</translation>
    </message>
    <message>
        <source>连接超时</source>
        <translation>the server did not answer in time</translation>
    </message>
    <message>
        <source>应答过大</source>
        <translation>the reply was too large</translation>
    </message>
    <message>
        <source>服务器没有应答就关闭了连接</source>
        <translation>the server closed the connection without an answer</translation>
    </message>
    <message>
        <source>HTTP 错误 %1</source>
        <translation>HTTP error %1</translation>
    </message>
    <message>
        <source>安全连接失败</source>
        <translation>the secure connection failed</translation>
    </message>
    <message>
        <source>网络错误：%1</source>
        <translation>network error: %1</translation>
    </message>
    <message>
        <source>端口号无效：%1</source>
        <translation>the port is not valid: %1</translation>
    </message>
    <message>
        <source>无法保存服务器的应答</source>
        <translation>the server&apos;s reply could not be saved</translation>
    </message>
    <message>
        <source>应答中没有虚拟化类型，这不是本系统的服务器</source>
        <translation>the reply names no virtualisation type; this is not a broker</translation>
    </message>
    <message>
        <source>服务器给出的代理页面无效：%1</source>
        <translation>the server named an invalid agent page: %1</translation>
    </message>
    <message>
        <source>服务器：%1
原因：%2</source>
        <translation>Server: %1
Cause: %2</translation>
    </message>
    <message numerus="yes">
        <source>还剩 %n 秒</source>
        <translation>
            <numerusform>%n second left</numerusform>
            <numerusform>%n seconds left</numerusform>
        </translation>
    </message>
    <message>
        <source>桌面 %1 已开机</source>
        <translation>Desktop %1 is powered on</translation>
    </message>
    <message>
        <source>桌面 %1 已关机</source>
        <translation>Desktop %1 is shut down</translation>
    </message>
    <message>
        <source>桌面 %1 已重新启动</source>
        <translation>Desktop %1 has restarted</translation>
    </message>
    <message>
        <source>桌面 %1 已强制关机</source>
        <translation>Desktop %1 is forced off</translation>
    </message>
    <message>
        <source>桌面 %1 已强制重新启动</source>
        <translation>Desktop %1 has been forced to restart</translation>
    </message>
    <message>
        <source>远程应用未能启动。</source>
        <translation>The remote application could not start.</translation>
    </message>
    <message>
        <source>远程应用未能启动：%1</source>
        <translation>The remote application could not start: %1</translation>
    </message>
    <message>
        <source>正在启动：%1</source>
        <translation>Starting: %1</translation>
    </message>
    <message>
        <source>已启动：%1</source>
        <translation>Started: %1</translation>
    </message>
</context>
<context>
    <name>MessageDialog</name>
    <message>
        <source>Dialog</source>
        <translation>Launching</translation>
    </message>
    <message>
        <source>background-color: rgb(255, 255, 255);</source>
        <translation>background-color: rgb(255, 255, 255);</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>Starting...</translation>
    </message>
</context>
<context>
    <name>SettingDialog</name>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>更新</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>服务器设置无法保存：%1</source>
        <translation>The server settings cannot be saved: %1</translation>
    </message>
    <message>
        <source>服务器集群</source>
        <translation>Servers</translation>
    </message>
    <message>
        <source>必须选择一个选项！！！</source>
        <translation>Please select a server first.</translation>
    </message>
    <message>
        <source>服务器地址不能为空！！！</source>
        <translation>The server address must not be empty.</translation>
    </message>
    <message>
        <source>端口号不能为空！！！</source>
        <translation>The port must not be empty.</translation>
    </message>
    <message>
        <source>用户名不能为空！！！</source>
        <translation>The user name must not be empty.</translation>
    </message>
    <message>
        <source>密码不能为空！！！</source>
        <translation>The password must not be empty.</translation>
    </message>
    <message>
        <source>文件夹 %1 不能写入</source>
        <translation>the folder %1 cannot be written to</translation>
    </message>
    <message>
        <source>文件 %1 是只读的</source>
        <translation>the file %1 is read-only</translation>
    </message>
    <message>
        <source>文件 %1 写入失败</source>
        <translation>the file %1 could not be written</translation>
    </message>
    <message>
        <source>端口号必须是1到65535之间的数字！！！</source>
        <translation>The port must be a number from 1 to 65535.</translation>
    </message>
</context>
<context>
    <name>ShowTextDialog</name>
    <message>
        <source>Message</source>
        <translation>Please wait</translation>
    </message>
    <message>
        <source>background-color: rgb(255, 255, 255);</source>
        <translation>background-color: rgb(255, 255, 255);</translation>
    </message>
</context>
<context>
    <name>WinsowDialog</name>
    <message>
        <source>WindowDialog</source>
        <translation>Applications</translation>
    </message>
</context>
</TS>
