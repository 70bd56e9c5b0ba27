<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>App</name>
    <message>
        <source>%1，本次的设置没有保存</source>
        <translation>%1; the settings of this session were not saved</translation>
    </message>
</context>
<context>
    <name>AppFrame</name>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>视图(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>设备(&amp;D)</source>
        <translation>&amp;Device</translation>
    </message>
    <message>
        <source>批处理(&amp;B)</source>
        <translation>&amp;Batch</translation>
    </message>
    <message>
        <source>最近的文件</source>
        <translation>Recent Files</translation>
    </message>
    <message>
        <source>%1。现在重新搜索终端吗？</source>
        <translation>%1. Search for the terminal again now?</translation>
    </message>
</context>
<context>
    <name>AppFrameBatch</name>
    <message>
        <source>找不到批处理文件 %1</source>
        <translation>Cannot find the batch file %1</translation>
    </message>
</context>
<context>
    <name>AppFrameCommands</name>
    <message>
        <source>打开图象(&amp;P)...</source>
        <translation>Open &amp;Picture...</translation>
    </message>
    <message>
        <source>打开字库(&amp;F)...</source>
        <translation>Open &amp;Font Library...</translation>
    </message>
    <message>
        <source>生成字库(&amp;M)...</source>
        <translation>&amp;Make Font Library...</translation>
    </message>
    <message>
        <source>关闭文件(&amp;C)</source>
        <translation>&amp;Close File</translation>
    </message>
    <message>
        <source>全部关闭(&amp;A)</source>
        <translation>Close &amp;All</translation>
    </message>
    <message>
        <source>退出(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>显示主页(&amp;H)</source>
        <translation>&amp;Home Page</translation>
    </message>
    <message>
        <source>列表窗口(&amp;W)</source>
        <translation>File List &amp;Window</translation>
    </message>
    <message>
        <source>输出窗口(&amp;O)</source>
        <translation>&amp;Output Window</translation>
    </message>
    <message>
        <source>状态栏</source>
        <translation>Status Bar</translation>
    </message>
    <message>
        <source>标准工具栏</source>
        <translation>Standard Toolbar</translation>
    </message>
    <message>
        <source>设备工具栏</source>
        <translation>Device Toolbar</translation>
    </message>
    <message>
        <source>图象工具栏</source>
        <translation>Picture Toolbar</translation>
    </message>
    <message>
        <source>清除屏幕(&amp;C)</source>
        <translation>&amp;Clear Screen</translation>
    </message>
    <message>
        <source>保存图象(&amp;S)...</source>
        <translation>&amp;Save Picture...</translation>
    </message>
    <message>
        <source>浏览图象(&amp;H)...</source>
        <translation>Bro&amp;wse Pictures...</translation>
    </message>
    <message>
        <source>背光设置(&amp;L)...</source>
        <translation>Back&amp;light...</translation>
    </message>
    <message>
        <source>时间设置(&amp;T)...</source>
        <translation>Cl&amp;ock...</translation>
    </message>
    <message>
        <source>触控设置(&amp;U)...</source>
        <translation>To&amp;uch...</translation>
    </message>
    <message>
        <source>设置波特率(&amp;B)...</source>
        <translation>Terminal &amp;Baud Rate...</translation>
    </message>
    <message>
        <source>新建批处理(&amp;N)...</source>
        <translation>&amp;New Batch File...</translation>
    </message>
    <message>
        <source>配置批处理(&amp;C)...</source>
        <translation>&amp;Configure Batch File...</translation>
    </message>
    <message>
        <source>运行批处理(&amp;E)...</source>
        <translation>Run Batch Fil&amp;e...</translation>
    </message>
    <message>
        <source>连接</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>发送图象</source>
        <translation>Send Picture</translation>
    </message>
    <message>
        <source>保持纵横比</source>
        <translation>Keep Ratio</translation>
    </message>
    <message>
        <source>设置背景色</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>抖动</source>
        <translation>Dither</translation>
    </message>
    <message>
        <source>自动旋转</source>
        <translation>Rotate</translation>
    </message>
    <message>
        <source>导出...</source>
        <translation>Export...</translation>
    </message>
    <message>
        <source>发送并保存到...(&amp;V)</source>
        <translation>Send and Sa&amp;ve to...</translation>
    </message>
    <message>
        <source>发送字库</source>
        <translation>Send Font Library</translation>
    </message>
    <message>
        <source>保存通信日志...</source>
        <translation>Save Log...</translation>
    </message>
    <message>
        <source>发送文字(&amp;X)...</source>
        <translation>Send Te&amp;xt...</translation>
    </message>
    <message>
        <source>设置颜色(&amp;O)...</source>
        <translation>Text C&amp;olours...</translation>
    </message>
    <message>
        <source>不抖动(&amp;N)</source>
        <translation>&amp;No Dithering</translation>
    </message>
    <message>
        <source>误差扩散(&amp;D)</source>
        <translation>Error &amp;Diffusion</translation>
    </message>
    <message>
        <source>有序抖动(&amp;O)</source>
        <translation>&amp;Ordered Dithering</translation>
    </message>
    <message>
        <source>多终端运行...</source>
        <translation>Run on Several Terminals...</translation>
    </message>
</context>
<context>
    <name>BATCHCMD::CMultiRunWindow</name>
    <message>
        <source>多终端运行</source>
        <translation>Run on Several Terminals</translation>
    </message>
    <message>
        <source>批处理文件：</source>
        <translation>Batch file:</translation>
    </message>
    <message>
        <source>浏览...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>端口：</source>
        <translation>Ports:</translation>
    </message>
    <message>
        <source>全部找到的终端</source>
        <translation>All terminals found</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>其它端口，例如 /dev/ttyUSB3 或 rfc2217://主机:端口</source>
        <translation>Another port, such as /dev/ttyUSB3 or rfc2217://host:port</translation>
    </message>
    <message>
        <source>添加端口</source>
        <translation>Add Port</translation>
    </message>
    <message>
        <source>消息和重复步骤只问一次：回答用于所有终端。</source>
        <translation>Message and Repeat steps are asked once: the answer goes to every terminal.</translation>
    </message>
    <message>
        <source>全部运行</source>
        <translation>Run All</translation>
    </message>
    <message>
        <source>重试失败的</source>
        <translation>Retry Failed</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>保存结果...</source>
        <translation>Save Results...</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>请先选择批处理文件</source>
        <translation>Choose a batch file first</translation>
    </message>
    <message>
        <source>找不到批处理文件 %1</source>
        <translation>Cannot find the batch file %1</translation>
    </message>
    <message>
        <source>请至少选择一个端口</source>
        <translation>Choose at least one port</translation>
    </message>
    <message>
        <source>正在 %1 个终端上运行 %2</source>
        <translation>Running %2 on %1 terminals</translation>
    </message>
    <message>
        <source>结果文件 (*.jsonl *.csv);;JSON Lines (*.jsonl);;CSV (*.csv)</source>
        <translation>Results files (*.jsonl *.csv);;JSON Lines (*.jsonl);;CSV (*.csv)</translation>
    </message>
    <message>
        <source>结果已保存到 %1</source>
        <translation>Results saved to %1</translation>
    </message>
    <message>
        <source>通过 %1</source>
        <translation>Passed %1</translation>
    </message>
    <message>
        <source>失败 %1</source>
        <translation>Failed %1</translation>
    </message>
    <message>
        <source>运行中 %1</source>
        <translation>Running %1</translation>
    </message>
    <message>
        <source>运行结束：通过 %1，失败 %2，停止 %3</source>
        <translation>Run ended: %1 passed, %2 failed, %3 stopped</translation>
    </message>
    <message>
        <source>（此回答用于全部 %1 个运行中的终端）</source>
        <translation>(This answer goes to all %1 running terminals.)</translation>
    </message>
</context>
<context>
    <name>BarDev</name>
    <message>
        <source>设备</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>端口：</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>波特率：</source>
        <translation>Baud rate:</translation>
    </message>
    <message>
        <source>终端命令</source>
        <translation>Terminal Commands</translation>
    </message>
</context>
<context>
    <name>BarPic</name>
    <message>
        <source>图象</source>
        <translation>Picture</translation>
    </message>
</context>
<context>
    <name>BarStd</name>
    <message>
        <source>标准</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>发送字库</source>
        <translation>Send Font</translation>
    </message>
    <message>
        <source>发送图象</source>
        <translation>Send Picture</translation>
    </message>
    <message>
        <source>保存图象</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>浏览图象</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud</translation>
    </message>
    <message>
        <source>清屏幕</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>背光设置</source>
        <translation>Backlight</translation>
    </message>
    <message>
        <source>时钟设置</source>
        <translation>Clock</translation>
    </message>
    <message>
        <source>触控设置</source>
        <translation>Touch</translation>
    </message>
</context>
<context>
    <name>BatchCmdCfg</name>
    <message>
        <source>批处理配置</source>
        <translation>Configure Batch File</translation>
    </message>
    <message>
        <source>可用命令(&amp;A)：</source>
        <translation>&amp;Available commands:</translation>
    </message>
    <message>
        <source>已选命令(&amp;E)：</source>
        <translation>S&amp;elected commands:</translation>
    </message>
    <message>
        <source>保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>全部删除(&amp;A)</source>
        <translation>Remove &amp;All</translation>
    </message>
    <message>
        <source>删除 %1</source>
        <translation>Remove %1</translation>
    </message>
    <message>
        <source>命令</source>
        <translation>Command</translation>
    </message>
    <message>
        <source>参数</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>运行(&amp;R)</source>
        <translation>&amp;Run</translation>
    </message>
    <message>
        <source>在连接的终端上运行编辑中的批处理，不必先保存 (F5)</source>
        <translation>Run the batch as edited on the connected terminal, without saving first (F5)</translation>
    </message>
    <message>
        <source>另存为(&amp;V)...</source>
        <translation>Sa&amp;ve As...</translation>
    </message>
    <message>
        <source>已复制 %1 条命令</source>
        <translation>Copied %1 commands</translation>
    </message>
    <message>
        <source>剪贴板上没有可用的批处理命令</source>
        <translation>The clipboard holds no batch commands that can be used</translation>
    </message>
    <message>
        <source>复制(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>粘贴(&amp;P)</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>复制一份(&amp;D)</source>
        <translation>&amp;Duplicate</translation>
    </message>
    <message>
        <source>从此步运行</source>
        <translation>Run from this step</translation>
    </message>
    <message>
        <source>%1 有未保存的修改。要保存吗？</source>
        <translation>%1 has unsaved changes. Save them?</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>不保存</source>
        <translation>Don&apos;t Save</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>未命名</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>已保存 %1</source>
        <translation>Saved %1</translation>
    </message>
    <message>
        <source>批处理正在运行，请先停止运行再关闭</source>
        <translation>The batch is running; stop the run before closing</translation>
    </message>
    <message>
        <source>没有可运行的命令</source>
        <translation>There are no commands to run</translation>
    </message>
    <message>
        <source>保存相对路径(&amp;L)</source>
        <translation>Store re&amp;lative paths</translation>
    </message>
    <message>
        <source>批处理文件所在文件夹里的文件以相对路径保存，整个文件夹可以移动或共享</source>
        <translation>Files in the batch file&apos;s folder are stored with relative paths, so the whole folder can be moved or shared</translation>
    </message>
</context>
<context>
    <name>BatchCmdPages</name>
    <message>
        <source>该命令没有可配置参数</source>
        <translation>This command has no settings.</translation>
    </message>
    <message>
        <source>模式0</source>
        <translation>Mode 0</translation>
    </message>
    <message>
        <source>模式1</source>
        <translation>Mode 1</translation>
    </message>
    <message>
        <source>提示：设置终端波特率以后需要重启终端才生效，设置电脑波特率以后会即时影响后面的命令，所以请保证双方的波特率匹配。</source>
        <translation>Note: a new terminal baud rate takes effect after the terminal restarts; a new PC baud rate applies to the following commands at once. Keep both rates the same.</translation>
    </message>
    <message>
        <source>波特率：</source>
        <translation>Baud rate:</translation>
    </message>
    <message>
        <source>图象文件：</source>
        <translation>Picture file:</translation>
    </message>
    <message>
        <source>浏览</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>保持纵横比</source>
        <translation>Keep aspect ratio</translation>
    </message>
    <message>
        <source>背景颜色</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>图象编号：</source>
        <translation>Slot:</translation>
    </message>
    <message>
        <source>字体尺寸：</source>
        <translation>Glyph size:</translation>
    </message>
    <message>
        <source>字库文件：</source>
        <translation>Font library:</translation>
    </message>
    <message>
        <source>显示信息：</source>
        <translation>Text:</translation>
    </message>
    <message>
        <source>前景色</source>
        <translation>Foreground</translation>
    </message>
    <message>
        <source>背景色</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>标记名称：</source>
        <translation>Label:</translation>
    </message>
    <message>
        <source>重复标记名称：</source>
        <translation>Repeat from label:</translation>
    </message>
    <message>
        <source>提示信息：</source>
        <translation>Message:</translation>
    </message>
    <message>
        <source>暂停时间(毫秒)：</source>
        <translation>Pause (ms):</translation>
    </message>
    <message>
        <source>声音文件：</source>
        <translation>Sound file:</translation>
    </message>
    <message>
        <source>图象编号（0–%1）：</source>
        <translation>Picture slot (0–%1):</translation>
    </message>
    <message>
        <source>X：</source>
        <translation>X:</translation>
    </message>
    <message>
        <source>Y：</source>
        <translation>Y:</translation>
    </message>
</context>
<context>
    <name>BatchCmdRules</name>
    <message>
        <source>太长了：最多 %1 个字符（现有 %2 个）</source>
        <translation>Too long: at most %1 characters (there are %2)</translation>
    </message>
</context>
<context>
    <name>BatchDocumentParser</name>
    <message>
        <source>%1 元素的 %2 属性值“%3”不是有效的数字</source>
        <translation>The %2 attribute of element %1 is not a valid number: &quot;%3&quot;</translation>
    </message>
</context>
<context>
    <name>BatchFile</name>
    <message>
        <source>内存不足</source>
        <translation>Out of memory</translation>
    </message>
    <message>
        <source>第 %1 条命令（%2）含有不能写入批处理文件的字符</source>
        <translation>Command %1 (%2) contains characters a batch file cannot hold</translation>
    </message>
    <message>
        <source>无法保存 %1：%2</source>
        <translation>Cannot save %1: %2</translation>
    </message>
    <message>
        <source>批处理文件太大（超过 %1 字节）</source>
        <translation>The batch file is too large (over %1 bytes)</translation>
    </message>
    <message>
        <source>批处理文件中没有 Commands 元素</source>
        <translation>The batch file has no Commands element</translation>
    </message>
    <message>
        <source>批处理文件中有元素带 %1 个属性（最多 %2 个）</source>
        <translation>An element in the batch file has %1 attributes (at most %2)</translation>
    </message>
    <message>
        <source>%1 不是可读的批处理文件</source>
        <translation>%1 is not a readable batch file</translation>
    </message>
    <message>
        <source>第 %1 步</source>
        <translation>step %1</translation>
    </message>
</context>
<context>
    <name>BatchRunPanel</name>
    <message>
        <source>完成</source>
        <translation>done</translation>
    </message>
    <message>
        <source>失败</source>
        <translation>failed</translation>
    </message>
    <message>
        <source>失败：%1</source>
        <translation>failed: %1</translation>
    </message>
    <message>
        <source>已取消</source>
        <translation>cancelled</translation>
    </message>
    <message>
        <source>跳过：%1</source>
        <translation>skipped: %1</translation>
    </message>
    <message>
        <source>已停止</source>
        <translation>stopped</translation>
    </message>
    <message>
        <source>批处理运行</source>
        <translation>Batch Run</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>正在执行</source>
        <translation>running</translation>
    </message>
    <message>
        <source>并入第 %1 步</source>
        <translation>merged into step %1</translation>
    </message>
    <message>
        <source>还剩 %1 秒</source>
        <translation>%1 s left</translation>
    </message>
    <message>
        <source>已发送 %1%</source>
        <translation>%1% sent</translation>
    </message>
    <message>
        <source>第 %1/%2 步    用时 %3</source>
        <translation>Step %1/%2    elapsed %3</translation>
    </message>
</context>
<context>
    <name>BatchRunner</name>
    <message>
        <source>无法播放声音文件 %1：%2</source>
        <translation>Cannot play the sound file %1: %2</translation>
    </message>
</context>
<context>
    <name>BatchStepText</name>
    <message>
        <source>%1 区</source>
        <translation>slot %1</translation>
    </message>
    <message>
        <source>模式 %1</source>
        <translation>mode %1</translation>
    </message>
    <message>
        <source>终端有内置字库</source>
        <translation>the terminal has built-in fonts</translation>
    </message>
    <message>
        <source>终端没有工作模式</source>
        <translation>the terminal has no working modes</translation>
    </message>
    <message>
        <source>没有连接终端</source>
        <translation>no terminal connected</translation>
    </message>
    <message>
        <source>未知的命令</source>
        <translation>unknown command</translation>
    </message>
    <message>
        <source>消息框选择了取消</source>
        <translation>Cancel was chosen in a message box</translation>
    </message>
    <message>
        <source>用户停止了运行</source>
        <translation>stopped by the user</translation>
    </message>
    <message>
        <source>步骤失败</source>
        <translation>the step failed</translation>
    </message>
    <message>
        <source>在第 %1 步停止：%2</source>
        <translation>Stopped at step %1: %2</translation>
    </message>
    <message numerus="yes">
        <source>批处理完成：共 %n 步</source>
        <translation>
            <numerusform>Batch file done: %n step</numerusform>
            <numerusform>Batch file done: %n steps</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CheckedSave</name>
    <message>
        <source>写入不完整</source>
        <translation>the write was incomplete</translation>
    </message>
    <message>
        <source>无法把图象编码为 %1</source>
        <translation>cannot encode the picture as %1</translation>
    </message>
</context>
<context>
    <name>CliBaudWait</name>
    <message>
        <source>终端已以 %1 连接</source>
        <translation>Terminal connected at %1 baud</translation>
    </message>
    <message>
        <source>一分钟内终端没有以 %1 应答，请确认终端已重新启动，再用 --baud %1 连接</source>
        <translation>The terminal did not answer at %1 baud within a minute; make sure it has restarted, then connect with --baud %1</translation>
    </message>
</context>
<context>
    <name>CliCheckFont</name>
    <message>
        <source>看不出 %1 x %2 字库的字符集，请用 --charset gb2312 或 ascii 指定</source>
        <translation>Cannot tell the character set of a %1 x %2 font library; give it with --charset gb2312 or ascii</translation>
    </message>
    <message>
        <source>%1 中的字符 %2 都能显示</source>
        <translation>%2 can show every character in %1</translation>
    </message>
    <message numerus="yes">
        <source>%1 中有 %n 个字符 %2 不能显示</source>
        <translation>
            <numerusform>%n character in %1 cannot be shown by %2</numerusform>
            <numerusform>%n characters in %1 cannot be shown by %2</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CliCommands</name>
    <message>
        <source>命令发送失败，请查看通信日志</source>
        <translation>Sending the command failed; see the log</translation>
    </message>
    <message>
        <source>背光打开命令已发出</source>
        <translation>Backlight on sent</translation>
    </message>
    <message>
        <source>背光关闭命令已发出</source>
        <translation>Backlight off sent</translation>
    </message>
    <message>
        <source>亮度超出范围 (%1-%2)</source>
        <translation>Brightness out of range (%1-%2)</translation>
    </message>
    <message>
        <source>亮度设置命令已发出</source>
        <translation>Brightness sent</translation>
    </message>
    <message>
        <source>该终端没有工作模式</source>
        <translation>This terminal has no working modes</translation>
    </message>
    <message>
        <source>终端使用内置字库，不接受字库文件</source>
        <translation>The terminal uses its built-in fonts and takes no font library</translation>
    </message>
    <message>
        <source>生成字库失败：%1</source>
        <translation>Making the font library failed: %1</translation>
    </message>
    <message>
        <source>保存字库失败 %1</source>
        <translation>Saving the font library failed: %1</translation>
    </message>
    <message>
        <source>终端RTC显示已经关闭</source>
        <translation>The terminal&apos;s clock display is off</translation>
    </message>
</context>
<context>
    <name>CliConnector</name>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>正在以 %1 检测 %2</source>
        <translation>Trying %2 at %1 baud</translation>
    </message>
    <message>
        <source>未能记住端口和波特率 %1：%2</source>
        <translation>Could not remember the port and baud rate %1: %2</translation>
    </message>
</context>
<context>
    <name>CliConvert</name>
    <message>
        <source>图象导出失败 %1：%2</source>
        <translation>Exporting the picture failed %1: %2</translation>
    </message>
    <message>
        <source>图象已导出 %1</source>
        <translation>Picture exported %1</translation>
    </message>
    <message>
        <source>无法建立文件夹 %1：%2</source>
        <translation>Cannot create the folder %1: %2</translation>
    </message>
</context>
<context>
    <name>CliTrafficLog</name>
    <message>
        <source>未能保存通信日志 %1：%2</source>
        <translation>Could not save the log %1: %2</translation>
    </message>
</context>
<context>
    <name>Connect</name>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>用户停止了检测</source>
        <translation>the search was stopped</translation>
    </message>
</context>
<context>
    <name>DevCommands</name>
    <message>
        <source>触摸体验已停止</source>
        <translation>Touch demo stopped</translation>
    </message>
    <message>
        <source>，请查看通信日志</source>
        <translation>; see the log</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>该终端没有图象存储位置</source>
        <translation>This terminal has no picture slots</translation>
    </message>
    <message>
        <source>图象编号无效 (%1-%2)</source>
        <translation>Invalid slot (%1-%2)</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>终端没有任何应答，它的波特率可能已经改变；请重新连接以搜索终端</source>
        <translation>The terminal does not answer at all; its baud rate may have changed. Connect again to search for it</translation>
    </message>
    <message>
        <source>%1，%2</source>
        <translation>%1; %2</translation>
    </message>
    <message>
        <source>终端没有 %1 x %2 的字体</source>
        <translation>The terminal has no %1 x %2 font</translation>
    </message>
    <message>
        <source>字库文件是空的</source>
        <translation>the font library file is empty</translation>
    </message>
    <message>
        <source>终端不接收 %1 x %2 的字库</source>
        <translation>the terminal does not take %1 x %2 font libraries</translation>
    </message>
    <message>
        <source>%1，已保存到 %2</source>
        <translation>%1, stored in %2</translation>
    </message>
    <message>
        <source>%1是空的，终端显示的是清屏后的屏幕</source>
        <translation>The terminal shows %1, which holds a cleared screen</translation>
    </message>
    <message>
        <source>%1：%2已清空</source>
        <translation>%1: %2 cleared</translation>
    </message>
</context>
<context>
    <name>DlgAwaitRestart</name>
    <message>
        <source>等待终端重新启动</source>
        <translation>Waiting for the Terminal to Restart</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>已取消等待；终端重新启动后，请以 %1 连接</source>
        <translation>Waiting cancelled; after the terminal restarts, connect at %1 baud</translation>
    </message>
    <message>
        <source>正在以 %1 等待终端应答（还剩 %2 秒）</source>
        <translation>Waiting for the terminal to answer at %1 baud (%2 s left)</translation>
    </message>
    <message>
        <source>一分钟内终端没有以 %1 应答，请确认终端已重新启动后再连接</source>
        <translation>The terminal did not answer at %1 baud within a minute; make sure it has restarted, then connect</translation>
    </message>
</context>
<context>
    <name>DlgBulkSend</name>
    <message>
        <source>正在发送数据，请稍候</source>
        <translation>Sending, please wait</translation>
    </message>
    <message>
        <source>正在发送</source>
        <translation>Sending</translation>
    </message>
    <message>
        <source>共%1字节，已发送%2（%3%），请稍候...</source>
        <translation>%2 of %1 bytes sent (%3%), please wait...</translation>
    </message>
    <message>
        <source>请确认是否终止数据发送！
如果终止了数据发送建议您重新启动终端</source>
        <translation>Stop sending?
If you stop, restart the terminal before going on.</translation>
    </message>
</context>
<context>
    <name>DlgCheckText</name>
    <message>
        <source>检查文本 - %1</source>
        <translation>Check Text - %1</translation>
    </message>
    <message>
        <source>文本文件或批处理文件 (.obf)</source>
        <translation>Text file or batch file (.obf)</translation>
    </message>
    <message>
        <source>浏览(&amp;B)...</source>
        <translation>&amp;Browse...</translation>
    </message>
    <message>
        <source>检查(&amp;C)</source>
        <translation>&amp;Check</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>文件(&amp;F):</source>
        <translation>&amp;File:</translation>
    </message>
    <message>
        <source>检查文本</source>
        <translation>Check Text</translation>
    </message>
    <message>
        <source>文本或批处理文件 (*.txt *.obf);;所有文件 (*)</source>
        <translation>Text or batch files (*.txt *.obf);;All files (*)</translation>
    </message>
    <message>
        <source>看不出 %1 x %2 字库的字符集（GB2312 须为方形，ASCII 须宽为高的一半）</source>
        <translation>Cannot tell the character set of a %1 x %2 font library (GB2312 glyphs are square, ASCII glyphs half as wide as high)</translation>
    </message>
    <message>
        <source>文本中的字符本字库都能显示</source>
        <translation>This font library can show every character of the text</translation>
    </message>
    <message numerus="yes">
        <source>%n 个字符本字库不能显示</source>
        <translation>
            <numerusform>%n character cannot be shown by this font library</numerusform>
            <numerusform>%n characters cannot be shown by this font library</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DlgExportPicture</name>
    <message>
        <source>终端数据 (*.bin)</source>
        <translation>Terminal data (*.bin)</translation>
    </message>
    <message>
        <source>C 头文件 (*.h)</source>
        <translation>C header (*.h)</translation>
    </message>
    <message>
        <source>预览图象 (*.png)</source>
        <translation>Preview picture (*.png)</translation>
    </message>
    <message>
        <source>导出图象</source>
        <translation>Export Picture</translation>
    </message>
    <message>
        <source>终端的顺序（16 位高字节在前，24 位蓝、绿、红）</source>
        <translation>The terminal&apos;s order (16-bit high byte first, 24-bit blue, green, red)</translation>
    </message>
    <message>
        <source>高字节在前 (be)</source>
        <translation>High byte first (be)</translation>
    </message>
    <message>
        <source>低字节在前 (le)</source>
        <translation>Low byte first (le)</translation>
    </message>
    <message>
        <source>RGB（红色在高位）</source>
        <translation>RGB (red in the high bits)</translation>
    </message>
    <message>
        <source>BGR（蓝色在高位）</source>
        <translation>BGR (blue in the high bits)</translation>
    </message>
    <message>
        <source>浏览(&amp;B)...</source>
        <translation>&amp;Browse...</translation>
    </message>
    <message>
        <source>保存为预设(&amp;S)...</source>
        <translation>&amp;Save as Preset...</translation>
    </message>
    <message>
        <source>预设(&amp;P):</source>
        <translation>&amp;Preset:</translation>
    </message>
    <message>
        <source>格式(&amp;F):</source>
        <translation>&amp;Format:</translation>
    </message>
    <message>
        <source>字节顺序(&amp;Y):</source>
        <translation>B&amp;yte order:</translation>
    </message>
    <message>
        <source>颜色顺序(&amp;C):</source>
        <translation>&amp;Colour order:</translation>
    </message>
    <message>
        <source>文件(&amp;N):</source>
        <translation>File &amp;name:</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>当前设置</source>
        <translation>Current settings</translation>
    </message>
    <message>
        <source>保存为预设</source>
        <translation>Save as Preset</translation>
    </message>
    <message>
        <source>预设名称：</source>
        <translation>Preset name:</translation>
    </message>
    <message>
        <source>预设未保存 %1：%2</source>
        <translation>Preset not saved %1: %2</translation>
    </message>
    <message>
        <source>预设已保存 %1</source>
        <translation>Preset saved %1</translation>
    </message>
    <message>
        <source>导出文件须以 .bin、.h 或 .png 结尾：%1</source>
        <translation>The export file must end in .bin, .h or .png: %1</translation>
    </message>
</context>
<context>
    <name>DlgMakeFont</name>
    <message>
        <source>生成字库</source>
        <translation>Make Font Library</translation>
    </message>
    <message>
        <source>字体文件(&amp;O)...</source>
        <translation>F&amp;ont File...</translation>
    </message>
    <message>
        <source>GB2312 汉字（94 x 94 区位顺序，8836 个字）</source>
        <translation>GB2312 Chinese (94 x 94 row-cell order, 8836 glyphs)</translation>
    </message>
    <message>
        <source>ASCII 半角（字模号即字符码，128 个字）</source>
        <translation>ASCII half-width (glyph number = character code, 128 glyphs)</translation>
    </message>
    <message>
        <source>浏览(&amp;B)...</source>
        <translation>&amp;Browse...</translation>
    </message>
    <message>
        <source>生成(&amp;G)</source>
        <translation>&amp;Generate</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>字体(&amp;F)：</source>
        <translation>&amp;Font:</translation>
    </message>
    <message>
        <source>保存到(&amp;P)：</source>
        <translation>Save &amp;to:</translation>
    </message>
    <message>
        <source>字体尺寸(&amp;S)：</source>
        <translation>Glyph &amp;size:</translation>
    </message>
    <message>
        <source>字符集(&amp;C)：</source>
        <translation>&amp;Charset:</translation>
    </message>
    <message>
        <source>预览：</source>
        <translation>Preview:</translation>
    </message>
    <message>
        <source>选择字体文件</source>
        <translation>Choose Font File</translation>
    </message>
    <message>
        <source>字体文件 (*.ttf *.otf *.ttc *.otc);;所有文件 (*)</source>
        <translation>Font files (*.ttf *.otf *.ttc *.otc);;All files (*)</translation>
    </message>
    <message>
        <source>使用字体文件：%1</source>
        <translation>Font file: %1</translation>
    </message>
    <message>
        <source>保存字库</source>
        <translation>Save Font Library</translation>
    </message>
    <message>
        <source>请指定字库文件的保存位置</source>
        <translation>Choose where to save the font library</translation>
    </message>
    <message>
        <source>路径中的第一个“宽x高”必须是字体尺寸 %1 x %2（例如 字库_%1x%2.bin），否则打开和发送字库时认不出它的尺寸</source>
        <translation>The first &quot;WxH&quot; in the path must be the glyph size %1 x %2 (for example font_%1x%2.bin); otherwise opening and sending the font library cannot tell its size</translation>
    </message>
    <message>
        <source>生成字库失败：%1</source>
        <translation>Making the font library failed: %1</translation>
    </message>
    <message>
        <source>保存字库失败 %1</source>
        <translation>Saving the font library failed: %1</translation>
    </message>
</context>
<context>
    <name>DlgOpenPort</name>
    <message>
        <source>正在检测...</source>
        <translation>Detecting...</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>检测终端</source>
        <translation>Detect Terminal</translation>
    </message>
    <message>
        <source>正在以 %1 检测 %2</source>
        <translation>Trying %2 at %1 baud</translation>
    </message>
</context>
<context>
    <name>DlgSavePicture</name>
    <message>
        <source>保存图象</source>
        <translation>Save Picture</translation>
    </message>
    <message>
        <source>保存在(&amp;A):</source>
        <translation>S&amp;ave in:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>DlgSendText</name>
    <message>
        <source>发送文字</source>
        <translation>Send Text</translation>
    </message>
    <message>
        <source>X(&amp;X)：</source>
        <translation>&amp;X:</translation>
    </message>
    <message>
        <source>Y(&amp;Y)：</source>
        <translation>&amp;Y:</translation>
    </message>
    <message>
        <source>字体大小(&amp;S)：</source>
        <translation>Font &amp;size:</translation>
    </message>
    <message>
        <source>文字(&amp;T)：</source>
        <translation>&amp;Text:</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>DlgSetBacklight</name>
    <message>
        <source>背光设置</source>
        <translation>Backlight</translation>
    </message>
    <message>
        <source>开启背光(&amp;N)</source>
        <translation>O&amp;n</translation>
    </message>
    <message>
        <source>关闭背光(&amp;F)</source>
        <translation>O&amp;ff</translation>
    </message>
    <message>
        <source>亮度调节：</source>
        <translation>Brightness:</translation>
    </message>
</context>
<context>
    <name>DlgSetBaud</name>
    <message>
        <source>设置终端波特率</source>
        <translation>Terminal Baud Rate</translation>
    </message>
    <message>
        <source>波特率(&amp;B)：</source>
        <translation>&amp;Baud rate:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>DlgSetColor</name>
    <message>
        <source>设置颜色</source>
        <translation>Text Colours</translation>
    </message>
    <message>
        <source>前景色(&amp;F)...</source>
        <translation>&amp;Foreground...</translation>
    </message>
    <message>
        <source>背景色(&amp;B)...</source>
        <translation>&amp;Background...</translation>
    </message>
    <message>
        <source>文字 Text 123</source>
        <translation>Text 123</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>DlgSetTime</name>
    <message>
        <source>时：分：秒</source>
        <translation>hh:mm:ss</translation>
    </message>
    <message>
        <source>时：分</source>
        <translation>hh:mm</translation>
    </message>
    <message>
        <source>年-月-日 时：分：秒</source>
        <translation>yyyy-mm-dd hh:mm:ss</translation>
    </message>
    <message>
        <source>年-月-日 时：分</source>
        <translation>yyyy-mm-dd hh:mm</translation>
    </message>
    <message>
        <source>月-日 时：分</source>
        <translation>mm-dd hh:mm</translation>
    </message>
    <message>
        <source>XX年XX月XX日 时：分：秒 星期X</source>
        <translation>Chinese date hh:mm:ss weekday</translation>
    </message>
    <message>
        <source>XX月XX日</source>
        <translation>Chinese month and day</translation>
    </message>
    <message>
        <source>零号字体</source>
        <translation>Font 0</translation>
    </message>
    <message>
        <source>一号字体</source>
        <translation>Font 1</translation>
    </message>
    <message>
        <source>二号字体</source>
        <translation>Font 2</translation>
    </message>
    <message>
        <source>三号字体</source>
        <translation>Font 3</translation>
    </message>
    <message>
        <source>四号字体</source>
        <translation>Font 4</translation>
    </message>
    <message>
        <source>五号字体</source>
        <translation>Font 5</translation>
    </message>
    <message>
        <source>时间设置</source>
        <translation>Clock</translation>
    </message>
    <message>
        <source>字体颜色(&amp;F)</source>
        <translation>&amp;Foreground</translation>
    </message>
    <message>
        <source>字体背景色(&amp;B)</source>
        <translation>&amp;Background</translation>
    </message>
    <message>
        <source>显示字体</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>显示位置</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>关闭RTC</source>
        <translation>Clock Off</translation>
    </message>
    <message>
        <source>设置RTC时间格式(&amp;R)</source>
        <translation>Set Clock Fo&amp;rmat</translation>
    </message>
    <message>
        <source>清屏(&amp;C)</source>
        <translation>&amp;Clear Screen</translation>
    </message>
    <message>
        <source>使彩屏时间与当前电脑相同(&amp;L)</source>
        <translation>Set to this PC&apos;s &amp;local time</translation>
    </message>
    <message>
        <source>使彩屏时间与格林威治时间（UTC/GMT）相同(&amp;U)</source>
        <translation>Set to &amp;UTC</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>电脑时间：%1</source>
        <translation>PC time: %1</translation>
    </message>
</context>
<context>
    <name>DlgSetTouch</name>
    <message>
        <source>关闭触摸功能</source>
        <translation>Touch off</translation>
    </message>
    <message>
        <source>按下时立刻上传坐标</source>
        <translation>Report the point when pressed</translation>
    </message>
    <message>
        <source>按下后直至释放后才上传坐标</source>
        <translation>Report the point when released</translation>
    </message>
    <message>
        <source>按下后每100毫秒上传一次坐标，直至释放</source>
        <translation>Report the point every 100 ms while pressed</translation>
    </message>
    <message>
        <source>按下和松开时均上传一次坐标</source>
        <translation>Report the point when pressed and when released</translation>
    </message>
    <message>
        <source>触控设置</source>
        <translation>Touch</translation>
    </message>
    <message>
        <source>触控模式</source>
        <translation>Touch Mode</translation>
    </message>
    <message>
        <source>立即设置(&amp;S)</source>
        <translation>&amp;Set</translation>
    </message>
    <message>
        <source>触控体验(&amp;E)</source>
        <translation>D&amp;emo</translation>
    </message>
    <message>
        <source>触控校准(&amp;C)</source>
        <translation>&amp;Calibrate</translation>
    </message>
</context>
<context>
    <name>DlgShowPicture</name>
    <message>
        <source>浏览图象</source>
        <translation>Browse Pictures</translation>
    </message>
</context>
<context>
    <name>DlgTouchExp</name>
    <message>
        <source>触摸体验</source>
        <translation>Touch Demo</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>FittedPicture</name>
    <message>
        <source>文件不存在</source>
        <translation>the file does not exist</translation>
    </message>
    <message>
        <source>无法读取文件：%1</source>
        <translation>cannot read the file: %1</translation>
    </message>
</context>
<context>
    <name>FontLibrary</name>
    <message>
        <source>从字库文件名分析出字体尺寸是：%1 x %2，如果该结果不正确请手动设置字体尺寸（建议用“宽x高”的格式命名文件以便软件自动分析字体尺寸）</source>
        <translation>Glyph size from the file name: %1 x %2. If this is wrong, set the size by hand (name files with &quot;WxH&quot; so the size is found)</translation>
    </message>
    <message>
        <source>不能从字库文件名分析出有效字体尺寸信息，已使用默认值：%1 x %2</source>
        <translation>The file name gives no valid glyph size; using the default %1 x %2</translation>
    </message>
    <message>
        <source>打开字库文件错误 %1</source>
        <translation>Cannot open the font library %1</translation>
    </message>
    <message>
        <source>文件有 %1 字节，字库最大 %2 字节</source>
        <translation>The file has %1 bytes; a font library has at most %2 bytes</translation>
    </message>
</context>
<context>
    <name>FontMaker</name>
    <message>
        <source>字模 %1</source>
        <translation>Glyph %1</translation>
    </message>
    <message>
        <source>：</source>
        <translation>: </translation>
    </message>
    <message>
        <source>字体尺寸 %1 x %2 无效，宽和高都须在 4 到 128 之间</source>
        <translation>Invalid glyph size %1 x %2: width and height must be 4 to 128</translation>
    </message>
    <message>
        <source>%1 不是可用的字体文件</source>
        <translation>%1 is not a usable font file</translation>
    </message>
    <message>
        <source>找不到字体文件 %1</source>
        <translation>Font file not found: %1</translation>
    </message>
    <message>
        <source>系统中没有安装字体“%1”</source>
        <translation>The font &quot;%1&quot; is not installed</translation>
    </message>
    <message>
        <source>不能载入字体“%1”</source>
        <translation>Cannot load the font &quot;%1&quot;</translation>
    </message>
    <message>
        <source>内存不足</source>
        <translation>out of memory</translation>
    </message>
    <message>
        <source>字库生成完毕 %1（%2，%3 x %4，%5 个字，字体 %6）</source>
        <translation>Font library made: %1 (%2, %3 x %4, %5 glyphs, font %6)</translation>
    </message>
    <message numerus="yes">
        <source>，字体缺少其中 %n 个字符，这些字模为空白</source>
        <translation>
            <numerusform>; the font lacks %n character, its glyph is blank</numerusform>
            <numerusform>; the font lacks %n characters, their glyphs are blank</numerusform>
        </translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>无法读取字体文件 %1：%2</source>
        <translation>Cannot read the font file %1: %2</translation>
    </message>
    <message>
        <source>字体文件 %1 有 %2 字节，最多可用 %3 字节</source>
        <translation>The font file %1 has %2 bytes; at most %3 bytes can be used</translation>
    </message>
    <message>
        <source>无法建立文件夹 %1</source>
        <translation>Cannot create the folder %1</translation>
    </message>
</context>
<context>
    <name>FontTextCheck</name>
    <message>
        <source>%1第 %2 字 “%3” U+%4：</source>
        <translation>%1, character %2 “%3” U+%4: </translation>
    </message>
    <message>
        <source>字库在字模 %1 之前结束</source>
        <translation>the font library ends before glyph %1</translation>
    </message>
    <message>
        <source>字模 %1 为空</source>
        <translation>glyph %1 is empty</translation>
    </message>
    <message>
        <source>不在终端的字符集（ASCII 与 GB2312）内</source>
        <translation>not in the terminal&apos;s character set (ASCII and GB2312)</translation>
    </message>
    <message>
        <source>无法读取 %1：%2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <source>%1 太大（超过 %2 字节），不是要显示的文本</source>
        <translation>%1 is too large (over %2 bytes) to be text for the screen</translation>
    </message>
    <message>
        <source>第 %1 行</source>
        <translation>line %1</translation>
    </message>
</context>
<context>
    <name>HelpMenu</name>
    <message>
        <source>&lt;p&gt;&lt;b&gt;%1 V%2&lt;/b&gt;&lt;/p&gt;&lt;p&gt;VKT-A 彩色液晶终端的开发助手。&lt;/p&gt;&lt;p&gt;Qt 版本：%3（编译时 %4）&lt;br&gt;构建日期：%5&lt;/p&gt;&lt;p&gt;许可证：MIT&lt;/p&gt;&lt;p&gt;设置保存在：&lt;br&gt;%6&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;%1 V%2&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Development assistant for VKT-A colour LCD terminals.&lt;/p&gt;&lt;p&gt;Qt version: %3 (built with %4)&lt;br&gt;Build date: %5&lt;/p&gt;&lt;p&gt;Licence: MIT&lt;/p&gt;&lt;p&gt;Settings are kept in:&lt;br&gt;%6&lt;/p&gt;</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>主页(&amp;H)</source>
        <translation>&amp;Home Page</translation>
    </message>
    <message>
        <source>关于 VKT-LCD(&amp;A)...</source>
        <translation>&amp;About VKT-LCD...</translation>
    </message>
    <message>
        <source>关于 VKT-LCD</source>
        <translation>About VKT-LCD</translation>
    </message>
    <message>
        <source>批处理命令</source>
        <translation>Batch commands</translation>
    </message>
    <message>
        <source>批处理命令(&amp;B)</source>
        <translation>&amp;Batch commands</translation>
    </message>
</context>
<context>
    <name>HomePage</name>
    <message>
        <source>欢迎使用 VKT-LCD</source>
        <translation>Welcome to VKT-LCD</translation>
    </message>
    <message>
        <source>批处理文件</source>
        <translation>Batch Files</translation>
    </message>
    <message>
        <source>基本功能</source>
        <translation>Tasks</translation>
    </message>
    <message>
        <source>连接或断开</source>
        <translation>Connect or disconnect</translation>
    </message>
    <message>
        <source>连接终端</source>
        <translation>Connect Terminal</translation>
    </message>
    <message>
        <source>打开图象</source>
        <translation>Open Picture</translation>
    </message>
    <message>
        <source>运行批处理</source>
        <translation>Run Batch File</translation>
    </message>
    <message>
        <source>打开字库</source>
        <translation>Open Font Library</translation>
    </message>
    <message>
        <source>VKT-LCD V1.6 — VKT-A 彩色液晶终端的开发助手：连接终端，发送图象和字库，设置时钟、背光与触控，编写并运行批处理。</source>
        <translation>VKT-LCD V1.6 — development assistant for VKT-A colour LCD terminals: connect a terminal, send pictures and font libraries, set the clock, backlight and touch, write and run batch files.</translation>
    </message>
    <message>
        <source>彩色液晶终端开发助手</source>
        <translation>LCD terminal assistant</translation>
    </message>
    <message>
        <source>断开终端</source>
        <translation>Disconnect Terminal</translation>
    </message>
</context>
<context>
    <name>LanguageMenu</name>
    <message>
        <source>语言(&amp;G)</source>
        <translation>Lan&amp;guage</translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation>Follow System</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>新的语言在下次启动程序时生效。
The new language takes effect the next time the program starts.</source>
        <translation>新的语言在下次启动程序时生效。
The new language takes effect the next time the program starts.</translation>
    </message>
</context>
<context>
    <name>LinkFailures</name>
    <message>
        <source>终端连接已断开（%1：设备已移除）</source>
        <translation>Terminal disconnected (%1: device removed)</translation>
    </message>
    <message>
        <source>发送失败：%1</source>
        <translation>Sending failed: %1</translation>
    </message>
    <message>
        <source>接收失败：%1</source>
        <translation>Receiving failed: %1</translation>
    </message>
    <message>
        <source>等待应答超时：%1 秒内收到 %2 字节，应为 %3 字节</source>
        <translation>No reply in time: %2 of %3 bytes received in %1 s</translation>
    </message>
    <message>
        <source>操作已停止</source>
        <translation>Operation stopped</translation>
    </message>
    <message>
        <source>数据发送已终止，建议您重新启动终端</source>
        <translation>Sending stopped; restart the terminal before going on</translation>
    </message>
</context>
<context>
    <name>MultiRunRows</name>
    <message>
        <source>%1 秒</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 KB/s</source>
        <translation>%1 KB/s</translation>
    </message>
    <message>
        <source>%1 B/s</source>
        <translation>%1 B/s</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>稳定名称</source>
        <translation>Stable name</translation>
    </message>
    <message>
        <source>终端</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>步骤</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>上传</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>用时</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>State</translation>
    </message>
    <message>
        <source>等待</source>
        <translation>waiting</translation>
    </message>
    <message>
        <source>运行中</source>
        <translation>running</translation>
    </message>
    <message>
        <source>通过</source>
        <translation>passed</translation>
    </message>
    <message>
        <source>失败</source>
        <translation>failed</translation>
    </message>
    <message>
        <source>失败：%1</source>
        <translation>failed: %1</translation>
    </message>
    <message>
        <source>已停止</source>
        <translation>stopped</translation>
    </message>
    <message>
        <source>显示此终端的通信日志</source>
        <translation>Show This Terminal's Log</translation>
    </message>
    <message>
        <source>通信日志 - %1</source>
        <translation>Log - %1</translation>
    </message>
</context>
<context>
    <name>MultiTerminalRun</name>
    <message>
        <source>消息被取消</source>
        <translation>the message was cancelled</translation>
    </message>
    <message>
        <source>已停止</source>
        <translation>stopped</translation>
    </message>
</context>
<context>
    <name>MyFontView</name>
    <message>
        <source>终端不能接收 %1 x %2 的字库，只能接收 %3</source>
        <translation>The terminal cannot take a %1 x %2 font library, only %3</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>字体大小(&amp;S)</source>
        <translation>Glyph &amp;Size</translation>
    </message>
    <message>
        <source>每行字数(&amp;C)</source>
        <translation>&amp;Columns</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>%1列</source>
        <translation>%1 columns</translation>
    </message>
    <message>
        <source>显示字框(&amp;G)</source>
        <translation>Show &amp;Glyph Frames</translation>
    </message>
    <message>
        <source>打开字库(&amp;O)...</source>
        <translation>&amp;Open Font Library...</translation>
    </message>
    <message>
        <source>发送字库(&amp;E)</source>
        <translation>S&amp;end Font Library</translation>
    </message>
    <message>
        <source>检查文本(&amp;T)...</source>
        <translation>Check &amp;Text...</translation>
    </message>
</context>
<context>
    <name>MyList</name>
    <message>
        <source>文件列表</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>图象</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>字库</source>
        <translation>Font Libraries</translation>
    </message>
</context>
<context>
    <name>MyOutput</name>
    <message>
        <source>复制(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>全选(&amp;A)</source>
        <translation>Select &amp;All</translation>
    </message>
    <message>
        <source>清空(&amp;D)</source>
        <translation>C&amp;lear</translation>
    </message>
    <message>
        <source>文本文件 (*.txt *.log)</source>
        <translation>Text files (*.txt *.log)</translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>pcapng 文件，可用 Wireshark 打开 (*.pcapng)</source>
        <translation>pcapng files, for Wireshark (*.pcapng)</translation>
    </message>
    <message>
        <source>保存通信日志...</source>
        <translation>Save Log...</translation>
    </message>
    <message>
        <source>选中一行，这里显示它的全部内容</source>
        <translation>Select a row to see all of it here</translation>
    </message>
    <message>
        <source>通信日志中找不到“%1”</source>
        <translation>“%1” is not in the log</translation>
    </message>
    <message>
        <source>通信日志-%1</source>
        <translation>log-%1</translation>
    </message>
    <message>
        <source>保存通信日志</source>
        <translation>Save Log</translation>
    </message>
    <message>
        <source>通信日志保存失败 %1：%2</source>
        <translation>Saving the log failed %1: %2</translation>
    </message>
    <message numerus="yes">
        <source>通信日志已保存 %1（%n 条记录）</source>
        <translation>
            <numerusform>Log saved %1 (%n record)</numerusform>
            <numerusform>Log saved %1 (%n records)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MyPaneBase</name>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>MyPictureList</name>
    <message>
        <source>发送并保存到 %1</source>
        <translation>Send and store in %1</translation>
    </message>
</context>
<context>
    <name>MyPictureView</name>
    <message>
        <source>图象导出失败 %1：%2</source>
        <translation>Exporting the picture failed %1: %2</translation>
    </message>
    <message>
        <source>图象已导出 %1</source>
        <translation>Picture exported %1</translation>
    </message>
    <message>
        <source>适应窗口(&amp;F)</source>
        <translation>&amp;Fit to Window</translation>
    </message>
    <message>
        <source>原始大小(&amp;1)	Ctrl+-</source>
        <translation>&amp;Actual Size	Ctrl+-</translation>
    </message>
    <message>
        <source>放大 2 倍(&amp;2)</source>
        <translation>Zoom &amp;2x</translation>
    </message>
    <message>
        <source>放大 4 倍(&amp;4)	Ctrl++</source>
        <translation>Zoom &amp;4x	Ctrl++</translation>
    </message>
    <message>
        <source>(%1, %2) 原色 #%3 → 终端 0x%4</source>
        <translation>(%1, %2) original #%3 → terminal 0x%4</translation>
    </message>
</context>
<context>
    <name>NetworkLine</name>
    <message>
        <source>与网络串口 %1 的连接已断开</source>
        <translation>The connection to network port %1 was lost</translation>
    </message>
    <message>
        <source>网络串口 %1 的写法应为 rfc2217://主机:端口 或 socket://主机:端口</source>
        <translation>Write network port %1 as rfc2217://HOST:PORT or socket://HOST:PORT</translation>
    </message>
    <message>
        <source>数据位</source>
        <translation>data bits</translation>
    </message>
    <message>
        <source>校验</source>
        <translation>parity</translation>
    </message>
    <message>
        <source>停止位</source>
        <translation>stop bits</translation>
    </message>
    <message>
        <source>找不到主机 %1：%2</source>
        <translation>Host %1 not found: %2</translation>
    </message>
    <message>
        <source>无法连接网络串口 %1：%2</source>
        <translation>Cannot connect to network port %1: %2</translation>
    </message>
    <message>
        <source>网络串口 %1 长时间不接收数据</source>
        <translation>Network port %1 has not taken data for too long</translation>
    </message>
    <message>
        <source>网络串口 %1 没有回答 RFC 2217 协商</source>
        <translation>Network port %1 did not answer the RFC 2217 negotiation</translation>
    </message>
    <message>
        <source>网络串口 %1 的服务器不支持 RFC 2217 线路设置，请改用 socket://</source>
        <translation>The server of network port %1 does not support RFC 2217 line settings; use socket:// instead</translation>
    </message>
    <message>
        <source>网络串口 %1 没有回答%2的设置</source>
        <translation>Network port %1 did not answer the %2 setting</translation>
    </message>
    <message>
        <source>网络串口 %1 的服务器拒绝了%2的设置</source>
        <translation>The server of network port %1 refused the %2 setting</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>baud rate</translation>
    </message>
    <message>
        <source>网络串口 %1 的服务器拒绝了波特率 %2</source>
        <translation>The server of network port %1 refused baud rate %2</translation>
    </message>
    <message>
        <source>清空缓冲</source>
        <translation>buffer purge</translation>
    </message>
</context>
<context>
    <name>PaneOutput</name>
    <message>
        <source>日志</source>
        <translation>Log</translation>
    </message>
</context>
<context>
    <name>PaneWorkspace</name>
    <message>
        <source>文件</source>
        <translation>Files</translation>
    </message>
</context>
<context>
    <name>PictureDecoder</name>
    <message>
        <source>图象太大：%1 x %2 像素，解码需要 %3 MB 内存，最多允许 %4 MB</source>
        <translation>Picture too large: %1 x %2 pixels need %3 MB to decode, at most %4 MB allowed</translation>
    </message>
    <message>
        <source>不是能打开的图象类型</source>
        <translation>not a picture type that can be opened</translation>
    </message>
    <message>
        <source>读取文件失败</source>
        <translation>reading the file failed</translation>
    </message>
    <message>
        <source>图象数据不完整或已损坏</source>
        <translation>the picture data is incomplete or damaged</translation>
    </message>
</context>
<context>
    <name>PictureExport</name>
    <message>
        <source>不支持的导出类型，请用 .bin、.h 或 .png</source>
        <translation>unsupported export type; use .bin, .h or .png</translation>
    </message>
    <message>
        <source>无法生成图象数据</source>
        <translation>cannot make the picture data</translation>
    </message>
</context>
<context>
    <name>PicturePreset</name>
    <message>
        <source>预设名称不能为空，不能含有 / 或 \，最多 %1 个字</source>
        <translation>A preset name must not be empty or contain / or \, and has at most %1 characters</translation>
    </message>
</context>
<context>
    <name>PictureTransfer</name>
    <message>
        <source>打开图象文件错误 %1：%2</source>
        <translation>Cannot open the picture %1: %2</translation>
    </message>
    <message>
        <source>内存不足，无法合成图象</source>
        <translation>out of memory, cannot fit the picture</translation>
    </message>
    <message>
        <source>内存不足</source>
        <translation>out of memory</translation>
    </message>
</context>
<context>
    <name>PortOpenFailure</name>
    <message>
        <source>没有使用该端口的权限，请把当前用户加入 dialout 组后重新登录</source>
        <translation>no permission to use the port; add your user to the dialout group and log in again</translation>
    </message>
    <message>
        <source>该端口正被其他程序使用</source>
        <translation>the port is in use by another program</translation>
    </message>
    <message>
        <source>该端口不存在</source>
        <translation>the port does not exist</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>RegularFile</name>
    <message>
        <source>不是普通文件</source>
        <translation>not a regular file</translation>
    </message>
</context>
<context>
    <name>RestartWait</name>
    <message>
        <source>请重新启动终端；重启后将以 %1 连接</source>
        <translation>Restart the terminal; it will then be connected at %1 baud</translation>
    </message>
</context>
<context>
    <name>RunRecords</name>
    <message>
        <source>%1：结果文件无法写入（%2）</source>
        <translation>%1: the results file cannot be written (%2)</translation>
    </message>
    <message>
        <source>%1：结果文件没有写完（%2）</source>
        <translation>%1: the results file was not fully written (%2)</translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source>无法写入设置文件 %1</source>
        <translation>Cannot write the settings file %1</translation>
    </message>
    <message>
        <source>无法写入设置文件 %1：%2</source>
        <translation>Cannot write the settings file %1: %2</translation>
    </message>
    <message>
        <source>设置文件 %1 已损坏，已另存为 %2，改用默认设置</source>
        <translation>The settings file %1 is damaged; kept as %2, using the default settings</translation>
    </message>
    <message>
        <source>设置文件 %1 已损坏，改用默认设置（无法另存：%2）</source>
        <translation>The settings file %1 is damaged; using the default settings (could not keep a copy: %2)</translation>
    </message>
</context>
<context>
    <name>SimCommands</name>
    <message>
        <source>握手</source>
        <translation>handshake</translation>
    </message>
    <message>
        <source>信息查询</source>
        <translation>information query</translation>
    </message>
    <message>
        <source>波特率 %1（重启后生效）</source>
        <translation>baud rate %1 (after restart)</translation>
    </message>
    <message>
        <source>清屏</source>
        <translation>clear screen</translation>
    </message>
    <message>
        <source>颜色</source>
        <translation>colours</translation>
    </message>
    <message>
        <source>背光开</source>
        <translation>backlight on</translation>
    </message>
    <message>
        <source>背光关</source>
        <translation>backlight off</translation>
    </message>
    <message>
        <source>亮度 %1</source>
        <translation>brightness %1</translation>
    </message>
    <message>
        <source>模式 %1</source>
        <translation>mode %1</translation>
    </message>
    <message>
        <source>文字 %1</source>
        <translation>text %1</translation>
    </message>
    <message>
        <source>字库 %1</source>
        <translation>font library %1</translation>
    </message>
    <message>
        <source>显示图片 %1</source>
        <translation>show slot %1</translation>
    </message>
    <message>
        <source>保存图片 %1</source>
        <translation>save to slot %1</translation>
    </message>
    <message>
        <source>图片 → %1 区</source>
        <translation>picture → slot %1</translation>
    </message>
    <message>
        <source>图片</source>
        <translation>picture</translation>
    </message>
    <message>
        <source>触摸模式 %1</source>
        <translation>touch mode %1</translation>
    </message>
    <message>
        <source>触摸校正</source>
        <translation>touch calibration</translation>
    </message>
    <message>
        <source>触摸体验</source>
        <translation>touch demo</translation>
    </message>
    <message>
        <source>时钟关</source>
        <translation>clock off</translation>
    </message>
    <message>
        <source>时钟格式 %1</source>
        <translation>clock format %1</translation>
    </message>
    <message>
        <source>时钟时间</source>
        <translation>clock time</translation>
    </message>
</context>
<context>
    <name>SimTerminal</name>
    <message>
        <source>已重启</source>
        <translation>restarted</translation>
    </message>
    <message>
        <source>（故障：不应答）</source>
        <translation>(fault: no reply)</translation>
    </message>
    <message>
        <source>已拒绝</source>
        <translation>rejected</translation>
    </message>
</context>
<context>
    <name>SimWindow</name>
    <message>
        <source>VKT-A 模拟终端</source>
        <translation>VKT-A Simulated Terminal</translation>
    </message>
    <message>
        <source>VKT-A 模拟终端 (%1)</source>
        <translation>VKT-A Simulated Terminal (%1)</translation>
    </message>
    <message>
        <source>重启后 %1 bd</source>
        <translation>%1 bd after restart</translation>
    </message>
    <message>
        <source>主机 %1 bd</source>
        <translation>host %1 bd</translation>
    </message>
    <message>
        <source>接收 %1%</source>
        <translation>receiving %1%</translation>
    </message>
    <message>
        <source>图片 %1/%2</source>
        <translation>slots %1/%2</translation>
    </message>
    <message>
        <source>背光 %1%</source>
        <translation>backlight %1%</translation>
    </message>
    <message>
        <source>背光关</source>
        <translation>backlight off</translation>
    </message>
    <message>
        <source>触摸 %1</source>
        <translation>touch %1</translation>
    </message>
    <message>
        <source>保存屏幕图片…</source>
        <translation>Save Screen Picture…</translation>
    </message>
    <message>
        <source>重启终端</source>
        <translation>Restart Terminal</translation>
    </message>
    <message>
        <source>保存屏幕图片</source>
        <translation>Save Screen Picture</translation>
    </message>
    <message>
        <source>无法保存 %1：%2</source>
        <translation>Cannot save %1: %2</translation>
    </message>
    <message numerus="yes">
        <source>接收 %n 字节</source>
        <translation>
            <numerusform>received %n byte</numerusform>
            <numerusform>received %n bytes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SimulatorPorts</name>
    <message>
        <source>VKT-A 模拟终端 (%1)</source>
        <translation>VKT-A Simulated Terminal (%1)</translation>
    </message>
</context>
<context>
    <name>SlotCatalogue</name>
    <message>
        <source>图象区缓存 %1 无法写入：%2</source>
        <translation>The slot cache %1 could not be written: %2</translation>
    </message>
    <message>
        <source>%1 区</source>
        <translation>slot %1</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1：空</source>
        <translation>%1: empty</translation>
    </message>
    <message>
        <source>%1：未知</source>
        <translation>%1: unknown</translation>
    </message>
    <message>
        <source>图象区缓存 %1 无法读取：%2</source>
        <translation>The slot cache %1 could not be read: %2</translation>
    </message>
    <message>
        <source>无法创建文件夹</source>
        <translation>the folder could not be created</translation>
    </message>
</context>
<context>
    <name>SlotMapGrid</name>
    <message>
        <source>空</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>把当前图象发送并保存到 %1</source>
        <translation>Send the current picture and store it in %1</translation>
    </message>
    <message>
        <source>清除 %1</source>
        <translation>Clear %1</translation>
    </message>
</context>
<context>
    <name>SoundModule</name>
    <message>
        <source>%1 不存在</source>
        <translation>%1 does not exist</translation>
    </message>
    <message>
        <source>没有可找的目录</source>
        <translation>no folder to look in</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>不能播放声音：%1</source>
        <translation>Cannot play sounds: %1</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>选择通信端口，请确保端口没有被其他软件占用
选择通信端口</source>
        <comment>8000</comment>
        <translation>Choose the port; no other program may be using it
Port</translation>
    </message>
    <message>
        <source>选择通信波特率，请确保与终端当前的波特率一致
选择波特率</source>
        <comment>8001</comment>
        <translation>Choose the baud rate the terminal uses now
Baud rate</translation>
    </message>
    <message>
        <source>连接</source>
        <comment>20001</comment>
        <translation>Connect</translation>
    </message>
    <message>
        <source>断开</source>
        <comment>20002</comment>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>[终端] 设置模式</source>
        <comment>20120</comment>
        <translation>[Terminal] Set mode</translation>
    </message>
    <message>
        <source>[终端] 设置终端波特率</source>
        <comment>20121</comment>
        <translation>[Terminal] Set terminal baud rate</translation>
    </message>
    <message>
        <source>[终端] 清除屏幕</source>
        <comment>20122</comment>
        <translation>[Terminal] Clear screen</translation>
    </message>
    <message>
        <source>[终端] 发送图象</source>
        <comment>20123</comment>
        <translation>[Terminal] Send picture</translation>
    </message>
    <message>
        <source>[终端] 保存图象</source>
        <comment>20124</comment>
        <translation>[Terminal] Save picture</translation>
    </message>
    <message>
        <source>[终端] 显示图象</source>
        <comment>20125</comment>
        <translation>[Terminal] Show picture</translation>
    </message>
    <message>
        <source>[终端] 清除图象</source>
        <comment>20126</comment>
        <translation>[Terminal] Delete picture</translation>
    </message>
    <message>
        <source>[终端] 清除所有图象</source>
        <comment>20127</comment>
        <translation>[Terminal] Delete all pictures</translation>
    </message>
    <message>
        <source>[终端] 发送字库</source>
        <comment>20128</comment>
        <translation>[Terminal] Send font library</translation>
    </message>
    <message>
        <source>[终端] 发送文本</source>
        <comment>20129</comment>
        <translation>[Terminal] Send text</translation>
    </message>
    <message>
        <source>[终端] 设置颜色</source>
        <comment>20130</comment>
        <translation>[Terminal] Set colours</translation>
    </message>
    <message>
        <source>[电脑] 重复标记</source>
        <comment>20131</comment>
        <translation>[PC] Repeat label</translation>
    </message>
    <message>
        <source>[电脑] 重复上面的步骤</source>
        <comment>20132</comment>
        <translation>[PC] Repeat the steps above</translation>
    </message>
    <message>
        <source>[电脑] 暂停</source>
        <comment>20133</comment>
        <translation>[PC] Pause</translation>
    </message>
    <message>
        <source>[电脑] 显示提示消息框</source>
        <comment>20134</comment>
        <translation>[PC] Show message box</translation>
    </message>
    <message>
        <source>[电脑] 播放提示音</source>
        <comment>20135</comment>
        <translation>[PC] Play sound</translation>
    </message>
    <message>
        <source>[电脑] 设置本机波特率</source>
        <comment>20136</comment>
        <translation>[PC] Set PC baud rate</translation>
    </message>
    <message>
        <source>1.2版本的终端要烧入32x32字库时需要将模式设置0</source>
        <comment>20140</comment>
        <translation>A version 1.2 terminal must be in mode 0 to take a 32x32 font library</translation>
    </message>
    <message>
        <source>设置终端的波特率，您需要输入波特率</source>
        <comment>20141</comment>
        <translation>Set the terminal&apos;s baud rate; enter the rate</translation>
    </message>
    <message>
        <source>清除终端屏幕</source>
        <comment>20142</comment>
        <translation>Clear the terminal&apos;s screen</translation>
    </message>
    <message>
        <source>发送指定图象文件内容到终端，您需要选择文件</source>
        <comment>20143</comment>
        <translation>Send a picture file to the terminal; choose the file</translation>
    </message>
    <message>
        <source>将终端当前屏幕内容保存为图象，您需要指定图象编号</source>
        <comment>20144</comment>
        <translation>Save the terminal&apos;s screen as a picture; give the slot</translation>
    </message>
    <message>
        <source>在终端屏幕上显示指定的图象，您需要指定图象编号</source>
        <comment>20145</comment>
        <translation>Show a stored picture on the terminal&apos;s screen; give the slot</translation>
    </message>
    <message>
        <source>删除终端上指定的图象，您需要指定图象编号</source>
        <comment>20146</comment>
        <translation>Delete a picture on the terminal; give the slot</translation>
    </message>
    <message>
        <source>删除终端上所有图象，这可能需要等一段时间</source>
        <comment>20147</comment>
        <translation>Delete every picture on the terminal; this can take a while</translation>
    </message>
    <message>
        <source>发送指定字库，您需要选择字库和指定字体尺寸</source>
        <comment>20148</comment>
        <translation>Send a font library; choose the file and the glyph size</translation>
    </message>
    <message>
        <source>在终端屏幕上显示指定的文字信息，您需要输入文字信息和使用的字体尺寸</source>
        <comment>20149</comment>
        <translation>Show text on the terminal&apos;s screen; enter the text and the glyph size</translation>
    </message>
    <message>
        <source>设置文本/画线等的显示颜色，可和发送文本命令搭配使用</source>
        <comment>20150</comment>
        <translation>Set the colours of text and lines; use with Send text</translation>
    </message>
    <message>
        <source>设定[重复标记]，该标记由重复命令识别，如果只有一个重复命令可以不输入</source>
        <comment>20151</comment>
        <translation>Set a [Repeat label] for a Repeat command to find; may stay empty when there is only one Repeat</translation>
    </message>
    <message>
        <source>重复执行上面指定位置的命令，这位置由[重复标记]决定
如果只有一个重复命令可以不输入</source>
        <comment>20152</comment>
        <translation>Run the commands again from the place a [Repeat label] marks
May stay empty when there is only one Repeat</translation>
    </message>
    <message>
        <source>暂停指定时间，单位是毫秒（1秒=1000毫秒）</source>
        <comment>20153</comment>
        <translation>Pause for a time in milliseconds (1 s = 1000 ms)</translation>
    </message>
    <message>
        <source>在屏幕上显示一消息提示框</source>
        <comment>20154</comment>
        <translation>Show a message box on the PC</translation>
    </message>
    <message>
        <source>播放指定的波形文件(*.WAV)，可用于语音提示</source>
        <comment>20155</comment>
        <translation>Play a sound file (*.WAV), e.g. as a spoken prompt</translation>
    </message>
    <message>
        <source>设置本机的波特率，您需要输入波特率</source>
        <comment>20156</comment>
        <translation>Set the PC&apos;s baud rate; enter the rate</translation>
    </message>
    <message>
        <source>提示：
增加命令&#x3000;按住鼠标左键拖动“可用命令”里面的项目到“已选命令”的指定位置
删除命令&#x3000;按住鼠标左键拖动“已选命令”里面的项目在“可用命令”窗口里释放</source>
        <comment>20161</comment>
        <translation>Tips:
Add a command: drag it from &quot;Available commands&quot; to its place in &quot;Selected commands&quot;
Remove a command: drag it from &quot;Selected commands&quot; and drop it on &quot;Available commands&quot;</translation>
    </message>
    <message>
        <source>打开</source>
        <comment>20162</comment>
        <translation>Open</translation>
    </message>
    <message>
        <source>移除</source>
        <comment>20163</comment>
        <translation>Remove</translation>
    </message>
    <message>
        <source>[没有其它信息可显示]

是否重复上面的操作？</source>
        <comment>20164</comment>
        <translation>[No further information]

Repeat the steps above?</translation>
    </message>
    <message>
        <source>正在暂停......</source>
        <comment>20165</comment>
        <translation>Pausing......</translation>
    </message>
    <message>
        <source>所有支持的图象类型</source>
        <comment>20201</comment>
        <translation>All supported pictures</translation>
    </message>
    <message>
        <source>字体文件(*.fnt;*.bin)|*.fnt;*.bin|所有文件(*.*)|*.*||</source>
        <comment>20202</comment>
        <translation>Font libraries(*.fnt;*.bin)|*.fnt;*.bin|All files(*.*)|*.*||</translation>
    </message>
    <message>
        <source>声音文件(*.wav)|*.wav||</source>
        <comment>20203</comment>
        <translation>Sound files(*.wav)|*.wav||</translation>
    </message>
    <message>
        <source>批处理文件(*.obf)|*.obf||</source>
        <comment>20204</comment>
        <translation>Batch files(*.obf)|*.obf||</translation>
    </message>
    <message numerus="yes">
        <source>共选择%1个文件，已经添加%2个文件，忽略%3个已存在文件，%4个未知文件</source>
        <comment>20280</comment>
        <translation>
            <numerusform>%1 file selected: %2 added, %3 already in the list, %4 of unknown type</numerusform>
            <numerusform>%1 files selected: %2 added, %3 already in the list, %4 of unknown type</numerusform>
        </translation>
    </message>
    <message>
        <source>设置模式&amp;0</source>
        <comment>20282</comment>
        <translation>Set Mode &amp;0</translation>
    </message>
    <message>
        <source>设置模式&amp;1</source>
        <comment>20283</comment>
        <translation>Set Mode &amp;1</translation>
    </message>
    <message>
        <source>刷新...</source>
        <comment>20301</comment>
        <translation>Refresh...</translation>
    </message>
    <message>
        <source>OLE初始化失败</source>
        <comment>20502</comment>
        <translation>OLE initialisation failed</translation>
    </message>
    <message>
        <source>GDI初始化失败</source>
        <comment>20503</comment>
        <translation>Picture support failed to start</translation>
    </message>
    <message>
        <source>刷新端口错误，检测不到任何可用端口</source>
        <comment>20513</comment>
        <translation>Refreshing the ports failed: no port found</translation>
    </message>
    <message>
        <source>无法检测端口“%1”的波特率，该端口很可能已经被其它软件占用</source>
        <comment>20514</comment>
        <translation>Cannot detect the baud rate of port &quot;%1&quot;; another program is probably using it</translation>
    </message>
    <message>
        <source>波特率无效</source>
        <comment>20520</comment>
        <translation>Invalid baud rate</translation>
    </message>
    <message>
        <source>已经成功连接终端，现在可以向终端发送命令</source>
        <comment>20530</comment>
        <translation>Terminal connected; you can send it commands now</translation>
    </message>
    <message>
        <source>无法与终端建立连接，请检查通信端口是否已经被占用，终端是否开启或者波特率设置是否正确</source>
        <comment>20531</comment>
        <translation>Cannot connect to the terminal: check that the port is free, the terminal is on and the baud rate is right</translation>
    </message>
    <message>
        <source>设置模式完毕</source>
        <comment>20535</comment>
        <translation>Mode set</translation>
    </message>
    <message>
        <source>设置模式失败，请查看通信日志</source>
        <comment>20536</comment>
        <translation>Setting the mode failed; see the log</translation>
    </message>
    <message>
        <source>设置终端波特率完毕</source>
        <comment>20540</comment>
        <translation>Terminal baud rate set</translation>
    </message>
    <message>
        <source>设置终端波特率失败，请查看通信日志</source>
        <comment>20541</comment>
        <translation>Setting the terminal baud rate failed; see the log</translation>
    </message>
    <message>
        <source>设置本机波特率完毕</source>
        <comment>20542</comment>
        <translation>PC baud rate set</translation>
    </message>
    <message>
        <source>设置本机波特率失败</source>
        <comment>20543</comment>
        <translation>Setting the PC baud rate failed</translation>
    </message>
    <message>
        <source>清除终端屏幕完毕</source>
        <comment>20550</comment>
        <translation>Screen cleared</translation>
    </message>
    <message>
        <source>清除终端屏幕失败，请查看通信日志</source>
        <comment>20551</comment>
        <translation>Clearing the screen failed; see the log</translation>
    </message>
    <message>
        <source>图象发送完毕 %1</source>
        <comment>20560</comment>
        <translation>Picture sent %1</translation>
    </message>
    <message>
        <source>图象发送失败 %1，请查看通信日志</source>
        <comment>20561</comment>
        <translation>Sending the picture failed %1; see the log</translation>
    </message>
    <message>
        <source>保存图象完毕</source>
        <comment>20570</comment>
        <translation>Picture saved</translation>
    </message>
    <message>
        <source>保存图象失败，请查看通信日志</source>
        <comment>20571</comment>
        <translation>Saving the picture failed; see the log</translation>
    </message>
    <message>
        <source>显示图象完毕</source>
        <comment>20580</comment>
        <translation>Picture shown</translation>
    </message>
    <message>
        <source>显示图象失败，请查看通信日志</source>
        <comment>20581</comment>
        <translation>Showing the picture failed; see the log</translation>
    </message>
    <message>
        <source>删除图象完毕</source>
        <comment>20590</comment>
        <translation>Picture deleted</translation>
    </message>
    <message>
        <source>删除图象失败，请查看通信日志</source>
        <comment>20591</comment>
        <translation>Deleting the picture failed; see the log</translation>
    </message>
    <message>
        <source>删除所有图象完毕</source>
        <comment>20600</comment>
        <translation>All pictures deleted</translation>
    </message>
    <message>
        <source>删除所有图象失败，请查看通信日志</source>
        <comment>20601</comment>
        <translation>Deleting all pictures failed; see the log</translation>
    </message>
    <message>
        <source>正在清除图象，请稍后</source>
        <comment>20602</comment>
        <translation>Deleting pictures, please wait</translation>
    </message>
    <message>
        <source>字库发送完毕 %1</source>
        <comment>20610</comment>
        <translation>Font library sent %1</translation>
    </message>
    <message>
        <source>字库发送失败 %1，请查看通信日志</source>
        <comment>20611</comment>
        <translation>Sending the font library failed %1; see the log</translation>
    </message>
    <message>
        <source>发送文字完毕</source>
        <comment>20620</comment>
        <translation>Text sent</translation>
    </message>
    <message>
        <source>发送文字失败，请查看通信日志</source>
        <comment>20621</comment>
        <translation>Sending the text failed; see the log</translation>
    </message>
    <message>
        <source>发送颜色完毕</source>
        <comment>20630</comment>
        <translation>Colours sent</translation>
    </message>
    <message>
        <source>发送颜色失败，请查看通信日志</source>
        <comment>20631</comment>
        <translation>Sending the colours failed; see the log</translation>
    </message>
    <message>
        <source>触摸校正命令已发出</source>
        <comment>20640</comment>
        <translation>Touch calibration sent</translation>
    </message>
    <message>
        <source>触摸校正失败，请查看通信日志</source>
        <comment>20641</comment>
        <translation>Touch calibration failed; see the log</translation>
    </message>
    <message>
        <source>触摸体验命令已发出</source>
        <comment>20642</comment>
        <translation>Touch demo sent</translation>
    </message>
    <message>
        <source>触摸体验失败，请查看通信日志</source>
        <comment>20643</comment>
        <translation>Touch demo failed; see the log</translation>
    </message>
    <message>
        <source>触摸关闭命令已发出</source>
        <comment>20644</comment>
        <translation>Touch off sent</translation>
    </message>
    <message>
        <source>触摸关闭失败，请查看通信日志</source>
        <comment>20645</comment>
        <translation>Touch off failed; see the log</translation>
    </message>
    <message>
        <source>触摸打开命令已经发出</source>
        <comment>20646</comment>
        <translation>Touch on sent</translation>
    </message>
    <message>
        <source>触摸打开失败，请查看通信日志</source>
        <comment>20647</comment>
        <translation>Touch on failed; see the log</translation>
    </message>
    <message>
        <source>这不是有效的批处理文件</source>
        <comment>20702</comment>
        <translation>This is not a valid batch file</translation>
    </message>
    <message>
        <source>批处理文件版本不正确，无法加载该文件</source>
        <comment>20703</comment>
        <translation>Wrong batch file version; the file cannot be loaded</translation>
    </message>
    <message>
        <source>批处理文件版本不正确，无法加载该文件</source>
        <comment>20704</comment>
        <translation>Wrong batch file version; the file cannot be loaded</translation>
    </message>
    <message>
        <source>这个批处理文件所对应的设备屏幕分辨率不匹配，无法加载</source>
        <comment>20705</comment>
        <translation>This batch file is for a different screen resolution and cannot be loaded</translation>
    </message>
    <message>
        <source>请输入一个有效的波特率</source>
        <comment>20720</comment>
        <translation>Enter a valid baud rate</translation>
    </message>
    <message>
        <source>请输入一个有效的图象存储区编号（以零为基值）</source>
        <comment>20721</comment>
        <translation>Enter a valid slot (counting from zero)</translation>
    </message>
    <message>
        <source>请提供一个有效的图象文件名</source>
        <comment>20722</comment>
        <translation>Give a valid picture file name</translation>
    </message>
    <message>
        <source>请输入一个有效的字库文件名</source>
        <comment>20723</comment>
        <translation>Enter a valid font library file name</translation>
    </message>
    <message>
        <source>请选择一个有效的字体尺寸</source>
        <comment>20724</comment>
        <translation>Choose a valid glyph size</translation>
    </message>
    <message>
        <source>请输入一个有效暂停时间(单位：毫秒，1秒 = 1000 毫秒)</source>
        <comment>20725</comment>
        <translation>Enter a valid pause (in milliseconds, 1 s = 1000 ms)</translation>
    </message>
    <message>
        <source>请输入一有效的声音文件(*.wav)</source>
        <comment>20726</comment>
        <translation>Enter a valid sound file (*.wav)</translation>
    </message>
    <message>
        <source>分辨率</source>
        <comment>32800</comment>
        <translation>Resolution</translation>
    </message>
    <message>
        <source>版本</source>
        <comment>32801</comment>
        <translation>Version</translation>
    </message>
    <message>
        <source>波特率</source>
        <comment>32802</comment>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>图像数</source>
        <comment>32803</comment>
        <translation>Slots</translation>
    </message>
    <message>
        <source>从文件列表中关闭当前选中的文件
关闭文件</source>
        <comment>32810</comment>
        <translation>Close the selected file in the file list
Close File</translation>
    </message>
    <message>
        <source>关闭文件列表中的所有文件
全部关闭</source>
        <comment>32811</comment>
        <translation>Close every file in the file list
Close All</translation>
    </message>
    <message>
        <source>显示或隐藏状态栏
状态栏</source>
        <comment>32820</comment>
        <translation>Show or hide the status bar
Status Bar</translation>
    </message>
    <message>
        <source>显示或隐藏标准工具栏
标准工具栏</source>
        <comment>32821</comment>
        <translation>Show or hide the standard toolbar
Standard Toolbar</translation>
    </message>
    <message>
        <source>显示或隐藏设备工具栏
设备工具栏</source>
        <comment>32822</comment>
        <translation>Show or hide the device toolbar
Device Toolbar</translation>
    </message>
    <message>
        <source>显示或隐藏图象工具栏
图象工具栏</source>
        <comment>32823</comment>
        <translation>Show or hide the picture toolbar
Picture Toolbar</translation>
    </message>
    <message>
        <source>显示程序主页
显示主页</source>
        <comment>32824</comment>
        <translation>Show the home page
Home Page</translation>
    </message>
    <message>
        <source>显示或隐藏文件列表窗口
列表窗口</source>
        <comment>32825</comment>
        <translation>Show or hide the file list
File List</translation>
    </message>
    <message>
        <source>显示或隐藏通信日志输出窗口
输出窗口</source>
        <comment>32826</comment>
        <translation>Show or hide the log
Log</translation>
    </message>
    <message>
        <source>新建一个批处理文件并配置其中的命令
新建批处理</source>
        <comment>32830</comment>
        <translation>Make a new batch file and choose its commands
New Batch File</translation>
    </message>
    <message>
        <source>打开一个已有的批处理文件并修改其中的命令
配置批处理</source>
        <comment>32831</comment>
        <translation>Open a batch file and change its commands
Configure Batch File</translation>
    </message>
    <message>
        <source>选择一个批处理文件并在终端上运行
运行批处理</source>
        <comment>32832</comment>
        <translation>Choose a batch file and run it on the terminal
Run Batch File</translation>
    </message>
    <message>
        <source>从已选命令中删除当前选中的命令
删除命令</source>
        <comment>32833</comment>
        <translation>Remove the selected command
Remove Command</translation>
    </message>
    <message>
        <source>删除所有已选命令
全部删除</source>
        <comment>32834</comment>
        <translation>Remove every selected command
Remove All</translation>
    </message>
    <message>
        <source>复制选中的日志到剪贴板
复制</source>
        <comment>32840</comment>
        <translation>Copy the selected log lines
Copy</translation>
    </message>
    <message>
        <source>选中所有日志
全选</source>
        <comment>32841</comment>
        <translation>Select the whole log
Select All</translation>
    </message>
    <message>
        <source>清空所有通信日志
清空</source>
        <comment>32842</comment>
        <translation>Clear the log
Clear</translation>
    </message>
    <message>
        <source>使用当前的端口号和波特率连接终端
连接或断开</source>
        <comment>32850</comment>
        <translation>Connect to the terminal with this port and baud rate
Connect or Disconnect</translation>
    </message>
    <message>
        <source>将终端的工作模式设置为模式0
设置模式0</source>
        <comment>32851</comment>
        <translation>Switch the terminal to mode 0
Set Mode 0</translation>
    </message>
    <message>
        <source>将终端的工作模式设置为模式1
设置模式1</source>
        <comment>32852</comment>
        <translation>Switch the terminal to mode 1
Set Mode 1</translation>
    </message>
    <message>
        <source>设置终端的通信波特率，设置后需要重新连接终端
设置终端波特率</source>
        <comment>32853</comment>
        <translation>Set the terminal&apos;s baud rate; connect again afterwards
Terminal Baud Rate</translation>
    </message>
    <message>
        <source>设置终端的时间及其在屏幕上的显示格式
时钟设置</source>
        <comment>32854</comment>
        <translation>Set the terminal&apos;s time and how its screen shows the clock
Clock</translation>
    </message>
    <message>
        <source>开启或关闭终端背光并调节亮度
背光设置</source>
        <comment>32855</comment>
        <translation>Switch the terminal&apos;s backlight and set its brightness
Backlight</translation>
    </message>
    <message>
        <source>设置终端的触控模式或校准触摸屏
触控设置</source>
        <comment>32856</comment>
        <translation>Set the terminal&apos;s touch mode or calibrate its touch screen
Touch</translation>
    </message>
    <message>
        <source>清除终端屏幕上显示的内容
清屏幕</source>
        <comment>32857</comment>
        <translation>Clear the terminal&apos;s screen
Clear Screen</translation>
    </message>
    <message>
        <source>将终端当前屏幕内容保存到指定的图象存储区
保存图象</source>
        <comment>32858</comment>
        <translation>Save the terminal&apos;s screen to a slot
Save Picture</translation>
    </message>
    <message>
        <source>在终端上逐个显示已保存的图象
浏览图象</source>
        <comment>32859</comment>
        <translation>Show the stored pictures on the terminal one by one
Browse Pictures</translation>
    </message>
    <message>
        <source>打开一个或多个图象文件
打开图象</source>
        <comment>32900</comment>
        <translation>Open one or more picture files
Open Picture</translation>
    </message>
    <message>
        <source>发送图象到终端但不保存图象
发送图象但不保存</source>
        <comment>32901</comment>
        <translation>Send the picture to the terminal without storing it
Send Picture</translation>
    </message>
    <message>
        <source>合成图象时保持其长宽比例，不会变形
保持图象纵横比</source>
        <comment>32902</comment>
        <translation>Keep the picture&apos;s proportions when fitting it
Keep Aspect Ratio</translation>
    </message>
    <message>
        <source>缩放图象时某些图象可能不会满屏显示因此需要您指定背景颜色，某些带ALPHA通道的透明图象也需要指定背景
设置图象背景颜色</source>
        <comment>32903</comment>
        <translation>A scaled picture may not fill the screen, and a transparent one needs something behind it: choose the background colour
Background Colour</translation>
    </message>
    <message>
        <source>按图象文件记录的拍摄方向把图象转正；关闭时按存储的像素方向使用图象
按拍摄方向自动旋转</source>
        <comment>32905</comment>
        <translation>Turn the picture upright as the camera recorded it; off: use the pixels as stored
Auto-Rotate by Camera Orientation</translation>
    </message>
    <message>
        <source>把终端将收到的图象数据导出为 .bin 文件、C 头文件 .h 或预览 .png
导出图象</source>
        <comment>32906</comment>
        <translation>Export the data the terminal would receive as .bin, a C header .h or a preview .png
Export Picture</translation>
    </message>
    <message>
        <source>选择终端的图象存储区，发送图象并保存到该区
发送图象并保存到图象区</source>
        <comment>32907</comment>
        <translation>Choose a slot, send the picture and store it there
Send and Save to Slot</translation>
    </message>
    <message>
        <source>打开一个或多个字库文件
打开字库</source>
        <comment>35100</comment>
        <translation>Open one or more font library files
Open Font Library</translation>
    </message>
    <message>
        <source>用系统字体或字体文件生成字库文件
生成字库</source>
        <comment>35101</comment>
        <translation>Make a font library from a system font or a font file
Make Font Library</translation>
    </message>
    <message>
        <source>发送字库到终端
发送字库</source>
        <comment>35102</comment>
        <translation>Send the font library to the terminal
Send Font Library</translation>
    </message>
    <message>
        <source>显示字体外框
显示字体外框</source>
        <comment>35110</comment>
        <translation>Show glyph frames
Show Glyph Frames</translation>
    </message>
    <message>
        <source>自动根据窗口宽度计算可显示字符列数
自动计算可显示字符数</source>
        <comment>35111</comment>
        <translation>Fit the number of columns to the window&apos;s width
Auto Columns</translation>
    </message>
    <message>
        <source>每行显示16列字符
每行显示16列</source>
        <comment>35112</comment>
        <translation>Show 16 glyphs a row
16 Columns</translation>
    </message>
    <message>
        <source>每行显示24列字符
每行显示24列</source>
        <comment>35113</comment>
        <translation>Show 24 glyphs a row
24 Columns</translation>
    </message>
    <message>
        <source>每行显示32列字符
每行显示32列</source>
        <comment>35114</comment>
        <translation>Show 32 glyphs a row
32 Columns</translation>
    </message>
    <message>
        <source>每行显示48列字符
每行显示48列</source>
        <comment>35115</comment>
        <translation>Show 48 glyphs a row
48 Columns</translation>
    </message>
    <message>
        <source>每行显示64列字符
每行显示64列</source>
        <comment>35116</comment>
        <translation>Show 64 glyphs a row
64 Columns</translation>
    </message>
    <message>
        <source>以8 x 8尺寸查看字体
显示为8 x 8字体</source>
        <comment>35120</comment>
        <translation>View the font at 8 x 8
View as 8 x 8</translation>
    </message>
    <message>
        <source>以8 x 16尺寸查看字体
显示为8 x 16字体</source>
        <comment>35121</comment>
        <translation>View the font at 8 x 16
View as 8 x 16</translation>
    </message>
    <message>
        <source>以12 x 24尺寸查看字体
显示为12 x 24字体</source>
        <comment>35122</comment>
        <translation>View the font at 12 x 24
View as 12 x 24</translation>
    </message>
    <message>
        <source>以16 x 16尺寸查看字体
显示为16 x 16字体</source>
        <comment>35123</comment>
        <translation>View the font at 16 x 16
View as 16 x 16</translation>
    </message>
    <message>
        <source>以16 x 24尺寸查看字体
显示为16 x 24字体</source>
        <comment>35124</comment>
        <translation>View the font at 16 x 24
View as 16 x 24</translation>
    </message>
    <message>
        <source>以16 x 32尺寸查看字体
显示为16 x 32字体</source>
        <comment>35125</comment>
        <translation>View the font at 16 x 32
View as 16 x 32</translation>
    </message>
    <message>
        <source>以24 x 24尺寸查看字体
显示为24 x 24字体</source>
        <comment>35126</comment>
        <translation>View the font at 24 x 24
View as 24 x 24</translation>
    </message>
    <message>
        <source>以24 x 32尺寸查看字体
显示为24 x 32字体</source>
        <comment>35127</comment>
        <translation>View the font at 24 x 32
View as 24 x 32</translation>
    </message>
    <message>
        <source>以24 x 48尺寸查看字体
显示为24 x 48字体</source>
        <comment>35128</comment>
        <translation>View the font at 24 x 48
View as 24 x 48</translation>
    </message>
    <message>
        <source>以32 x 32尺寸查看字体
显示为32 x 32字体</source>
        <comment>35129</comment>
        <translation>View the font at 32 x 32
View as 32 x 32</translation>
    </message>
    <message>
        <source>以32 x 48尺寸查看字体
显示为32 x 48字体</source>
        <comment>35130</comment>
        <translation>View the font at 32 x 48
View as 32 x 48</translation>
    </message>
    <message>
        <source>以32 x 64尺寸查看字体
显示为32 x 64字体</source>
        <comment>35131</comment>
        <translation>View the font at 32 x 64
View as 32 x 64</translation>
    </message>
    <message>
        <source>以48 x 48尺寸查看字体
显示为48 x 48字体</source>
        <comment>35132</comment>
        <translation>View the font at 48 x 48
View as 48 x 48</translation>
    </message>
    <message>
        <source>以48 x 64尺寸查看字体
显示为48 x 64字体</source>
        <comment>35133</comment>
        <translation>View the font at 48 x 64
View as 48 x 64</translation>
    </message>
    <message>
        <source>以48 x 96尺寸查看字体
显示为48 x 96字体</source>
        <comment>35134</comment>
        <translation>View the font at 48 x 96
View as 48 x 96</translation>
    </message>
    <message>
        <source>以64 x 64尺寸查看字体
显示为64 x 64字体</source>
        <comment>35135</comment>
        <translation>View the font at 64 x 64
View as 64 x 64</translation>
    </message>
    <message>
        <source>以64 x 96尺寸查看字体
显示为64 x 96字体</source>
        <comment>35136</comment>
        <translation>View the font at 64 x 96
View as 64 x 96</translation>
    </message>
    <message>
        <source>以64 x 128尺寸查看字体
显示为64 x 128字体</source>
        <comment>35137</comment>
        <translation>View the font at 64 x 128
View as 64 x 128</translation>
    </message>
    <message>
        <source>就绪</source>
        <comment>57345</comment>
        <translation>Ready</translation>
    </message>
    <message>
        <source>打开此文件
打开文件</source>
        <comment>57616</comment>
        <translation>Open this file
Open File</translation>
    </message>
    <message>
        <source>打开此文件
打开文件</source>
        <comment>57617</comment>
        <translation>Open this file
Open File</translation>
    </message>
    <message>
        <source>打开此文件
打开文件</source>
        <comment>57618</comment>
        <translation>Open this file
Open File</translation>
    </message>
    <message>
        <source>打开此文件
打开文件</source>
        <comment>57619</comment>
        <translation>Open this file
Open File</translation>
    </message>
    <message>
        <source>打开此文件
打开文件</source>
        <comment>57620</comment>
        <translation>Open this file
Open File</translation>
    </message>
    <message>
        <source>打开此文件
打开文件</source>
        <comment>57621</comment>
        <translation>Open this file
Open File</translation>
    </message>
    <message>
        <source>打开此文件
打开文件</source>
        <comment>57622</comment>
        <translation>Open this file
Open File</translation>
    </message>
    <message>
        <source>打开此文件
打开文件</source>
        <comment>57623</comment>
        <translation>Open this file
Open File</translation>
    </message>
    <message>
        <source>打开此文件
打开文件</source>
        <comment>57624</comment>
        <translation>Open this file
Open File</translation>
    </message>
    <message>
        <source>打开此文件
打开文件</source>
        <comment>57625</comment>
        <translation>Open this file
Open File</translation>
    </message>
    <message>
        <source>退出本程序
退出</source>
        <comment>57665</comment>
        <translation>Quit the program
Exit</translation>
    </message>
    <message>
        <source>发生未知错误</source>
        <comment>20501</comment>
        <translation>An unknown error occurred</translation>
    </message>
    <message>
        <source>设置终端RTC显示格式已经完毕</source>
        <comment>20544</comment>
        <translation>Terminal clock format set</translation>
    </message>
    <message>
        <source>设置终端RTC显示格式失败</source>
        <comment>20545</comment>
        <translation>Setting the terminal clock format failed</translation>
    </message>
    <message>
        <source>设置终端时间完毕</source>
        <comment>20546</comment>
        <translation>Terminal time set</translation>
    </message>
    <message>
        <source>设置终端时间失败</source>
        <comment>20547</comment>
        <translation>Setting the terminal time failed</translation>
    </message>
    <message>
        <source>显示X坐标错误</source>
        <comment>20727</comment>
        <translation>Invalid X position</translation>
    </message>
    <message>
        <source>显示Y坐标错误</source>
        <comment>20728</comment>
        <translation>Invalid Y position</translation>
    </message>
    <message>
        <source>显示模式错误</source>
        <comment>20729</comment>
        <translation>Invalid display mode</translation>
    </message>
    <message>
        <source>显示字体错误</source>
        <comment>20730</comment>
        <translation>Invalid font</translation>
    </message>
    <message>
        <source>将通信日志保存为文本、CSV 或 pcapng 文件
保存通信日志</source>
        <comment>32843</comment>
        <translation>Save the log as a text, CSV or pcapng file
Save Log</translation>
    </message>
    <message>
        <source>在终端屏幕的指定位置用指定大小的字体显示文字
发送文字</source>
        <comment>32860</comment>
        <translation>Show text on the terminal&apos;s screen at a given place and font size
Send Text</translation>
    </message>
    <message>
        <source>设置终端显示文字时的前景色和背景色
设置颜色</source>
        <comment>32861</comment>
        <translation>Set the foreground and background colours the terminal draws text in
Text Colours</translation>
    </message>
    <message>
        <source>16位终端：用抖动代替舍去低位，渐变不再出现色带，预览即终端显示的效果；点击箭头选择抖动方式
抖动</source>
        <comment>32904</comment>
        <translation>16-bit terminals: dithering instead of dropping the low bits, so gradients show no bands; the preview is what the terminal shows. Click the arrow to choose the dithering
Dither</translation>
    </message>
    <message>
        <source>舍去低位，不抖动
不抖动</source>
        <comment>32908</comment>
        <translation>Drop the low bits, no dithering
No Dithering</translation>
    </message>
    <message>
        <source>误差扩散抖动：适合照片
误差扩散</source>
        <comment>32909</comment>
        <translation>Error-diffusion dithering: good for photos
Error Diffusion</translation>
    </message>
    <message>
        <source>8x8 有序抖动：每次结果相同，适合界面图
有序抖动</source>
        <comment>32910</comment>
        <translation>8x8 ordered dithering: the same result every time, good for user-interface pictures
Ordered Dithering</translation>
    </message>
    <message>
        <source>列出文本文件或批处理文件中本字库不能显示的字符
检查文本</source>
        <comment>35103</comment>
        <translation>List the characters of a text or batch file this font library cannot show
Check Text</translation>
    </message>
</context>
<context>
    <name>TerminalInfoText</name>
    <message>
        <source>终端报告的分辨率 %1 x %2 不可能（每边应为 1 … %3），不接受这个回答</source>
        <translation>The terminal reported an impossible resolution %1 x %2 (each side must be 1 … %3); reply rejected</translation>
    </message>
    <message>
        <source>终端报告的图象数 %1 超出图象编号的 16 位范围，按 %2 处理</source>
        <translation>The terminal reported %1 slots, beyond the 16-bit slot range; using %2</translation>
    </message>
    <message>
        <source>（超长数字）</source>
        <translation>(number too long)</translation>
    </message>
</context>
<context>
    <name>TrafficFilterBar</name>
    <message>
        <source>发送</source>
        <translation>Sent</translation>
    </message>
    <message>
        <source>显示发送的命令和图象、字库数据</source>
        <translation>Show the commands, pictures and font libraries sent</translation>
    </message>
    <message>
        <source>接收</source>
        <translation>Received</translation>
    </message>
    <message>
        <source>显示终端的应答</source>
        <translation>Show the terminal&apos;s answers</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>显示提示和通信失败</source>
        <translation>Show notes and communication failures</translation>
    </message>
    <message>
        <source>筛选</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>查找上一个 (Shift+F3)</source>
        <translation>Find previous (Shift+F3)</translation>
    </message>
    <message>
        <source>查找下一个 (F3)</source>
        <translation>Find next (F3)</translation>
    </message>
    <message>
        <source>跟随</source>
        <translation>Follow</translation>
    </message>
    <message>
        <source>新记录到达时滚动到最后一行</source>
        <translation>Scroll to the last row when new records arrive</translation>
    </message>
    <message>
        <source>只显示这个命令及其应答</source>
        <translation>Show only this command and its answers</translation>
    </message>
    <message>
        <source>查找 (Ctrl+F)</source>
        <translation>Find (Ctrl+F)</translation>
    </message>
    <message>
        <source>在名称、字段和十六进制数据中查找；回车查找下一个</source>
        <translation>Find in names, fields and hex data; Enter finds the next</translation>
    </message>
    <message>
        <source>只显示含有查找文本的记录</source>
        <translation>Show only the records that contain the text</translation>
    </message>
    <message>
        <source>时刻</source>
        <translation>Clock time</translation>
    </message>
    <message>
        <source>自开始</source>
        <translation>Since start</translation>
    </message>
    <message>
        <source>自上一行</source>
        <translation>Since previous row</translation>
    </message>
    <message>
        <source>时间列显示的时间</source>
        <translation>What the time column shows</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>全部命令</source>
        <translation>All commands</translation>
    </message>
</context>
<context>
    <name>TrafficTableModel</name>
    <message>
        <source>错误：%1</source>
        <translation>error: %1</translation>
    </message>
    <message>
        <source>应答 #%1，%2</source>
        <translation>answer #%1, %2</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>方向</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>字段</source>
        <translation>Fields</translation>
    </message>
    <message>
        <source>数据</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>应答</source>
        <translation>Answer</translation>
    </message>
</context>
<context>
    <name>TrafficText</name>
    <message>
        <source>保护字</source>
        <translation>Guard</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud</translation>
    </message>
    <message>
        <source>前景</source>
        <translation>Fore</translation>
    </message>
    <message>
        <source>背景</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>亮度</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>模式</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>文字</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>字库</source>
        <translation>Font library</translation>
    </message>
    <message>
        <source>区</source>
        <translation>Slot</translation>
    </message>
    <message>
        <source>宽</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>高</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>触摸模式</source>
        <translation>Touch mode</translation>
    </message>
    <message>
        <source>格式</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>字体</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>颜色</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>年</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>月</source>
        <translation>Month</translation>
    </message>
    <message>
        <source>日</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>时</source>
        <translation>Hour</translation>
    </message>
    <message>
        <source>分</source>
        <translation>Minute</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>Second</translation>
    </message>
    <message>
        <source>星期</source>
        <translation>Weekday</translation>
    </message>
    <message>
        <source>握手</source>
        <translation>Handshake</translation>
    </message>
    <message>
        <source>设置终端波特率</source>
        <translation>Set terminal baud rate</translation>
    </message>
    <message>
        <source>清除屏幕</source>
        <translation>Clear screen</translation>
    </message>
    <message>
        <source>查询终端信息</source>
        <translation>Query terminal information</translation>
    </message>
    <message>
        <source>设置颜色</source>
        <translation>Set colours</translation>
    </message>
    <message>
        <source>关闭背光</source>
        <translation>Backlight off</translation>
    </message>
    <message>
        <source>打开背光</source>
        <translation>Backlight on</translation>
    </message>
    <message>
        <source>设置亮度</source>
        <translation>Set brightness</translation>
    </message>
    <message>
        <source>设置模式</source>
        <translation>Set mode</translation>
    </message>
    <message>
        <source>显示文字</source>
        <translation>Show text</translation>
    </message>
    <message>
        <source>发送字库</source>
        <translation>Send font library</translation>
    </message>
    <message>
        <source>显示图象</source>
        <translation>Show picture</translation>
    </message>
    <message>
        <source>发送图象到区</source>
        <translation>Send picture to slot</translation>
    </message>
    <message>
        <source>保存图象</source>
        <translation>Save picture</translation>
    </message>
    <message>
        <source>发送图象</source>
        <translation>Send picture</translation>
    </message>
    <message>
        <source>触摸校正</source>
        <translation>Calibrate touch</translation>
    </message>
    <message>
        <source>设置触摸模式</source>
        <translation>Set touch mode</translation>
    </message>
    <message>
        <source>触摸体验</source>
        <translation>Try touch</translation>
    </message>
    <message>
        <source>设置RTC显示</source>
        <translation>Show clock</translation>
    </message>
    <message>
        <source>关闭RTC显示</source>
        <translation>Hide clock</translation>
    </message>
    <message>
        <source>设置时间</source>
        <translation>Set time</translation>
    </message>
    <message>
        <source>数据包</source>
        <translation>Packet</translation>
    </message>
    <message>
        <source>未知命令 %1</source>
        <translation>Unknown command %1</translation>
    </message>
    <message>
        <source>就绪</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>应答</source>
        <translation>Reply</translation>
    </message>
    <message>
        <source>握手应答</source>
        <translation>Handshake reply</translation>
    </message>
    <message>
        <source>终端信息</source>
        <translation>Terminal information</translation>
    </message>
    <message>
        <source>模式回显</source>
        <translation>Mode echo</translation>
    </message>
    <message>
        <source>区号回显</source>
        <translation>Slot echo</translation>
    </message>
    <message>
        <source>接收完毕</source>
        <translation>Received</translation>
    </message>
    <message>
        <source>字库数据</source>
        <translation>Font library data</translation>
    </message>
    <message>
        <source>图象数据</source>
        <translation>Picture data</translation>
    </message>
    <message>
        <source>通信失败</source>
        <translation>Line failure</translation>
    </message>
    <message>
        <source>版本</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>波特率代码</source>
        <translation>Baud code</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>%1（代码 %2）</source>
        <translation>%1 (code %2)</translation>
    </message>
    <message>
        <source>%1/%2，%3 字节</source>
        <translation>%1/%2, %3 bytes</translation>
    </message>
    <message>
        <source>数据包只有 %1 字节，至少应有 %2 字节</source>
        <translation>the packet has %1 bytes, at least %2 expected</translation>
    </message>
    <message>
        <source>没有命令码 %1</source>
        <translation>there is no command code %1</translation>
    </message>
    <message>
        <source>开始字节是 %1，应为 FD</source>
        <translation>start byte %1, expected FD</translation>
    </message>
    <message>
        <source>结束标志是 %1，应为 DD CC BB AA</source>
        <translation>end marker %1, expected DD CC BB AA</translation>
    </message>
    <message>
        <source>长度字段为 %1，数据实际 %2 字节</source>
        <translation>length field %1, but %2 data bytes</translation>
    </message>
    <message>
        <source>应为就绪字节 FC，收到 %1</source>
        <translation>expected the ready byte FC, received %1</translation>
    </message>
    <message>
        <source>没有命令在等待应答</source>
        <translation>no command is waiting for a reply</translation>
    </message>
    <message>
        <source>应为 %1</source>
        <translation>expected %1</translation>
    </message>
    <message>
        <source>摘要应为 %1 字节，收到 %2 字节</source>
        <translation>the summary should have %1 bytes, received %2</translation>
    </message>
    <message>
        <source>应为 1 字节，收到 %1 字节</source>
        <translation>expected 1 byte, received %1</translation>
    </message>
    <message>
        <source>回显 %1 与请求的 %2 不同</source>
        <translation>echo %1 differs from the requested %2</translation>
    </message>
    <message>
        <source>应为 %1 字节，收到 %2 字节</source>
        <translation>expected %1 bytes, received %2</translation>
    </message>
    <message>
        <source>回显区 %1 与请求的区 %2 不同</source>
        <translation>echoed slot %1 differs from the requested slot %2</translation>
    </message>
    <message>
        <source>应为接收完毕字节 FE，收到 %1</source>
        <translation>expected the closing byte FE, received %1</translation>
    </message>
    <message>
        <source>没有上传命令在等待数据</source>
        <translation>no upload is waiting for data</translation>
    </message>
    <message>
        <source>数据应为 %1 字节，实际 %2 字节</source>
        <translation>data should have %1 bytes, has %2</translation>
    </message>
    <message>
        <source>数据应至少为 %1 字节，实际 %2 字节</source>
        <translation>data should have at least %1 bytes, has %2</translation>
    </message>
    <message>
        <source>第 %1 个数据字节是 %2，应为 %3</source>
        <translation>data byte %1 is %2, expected %3</translation>
    </message>
    <message>
        <source>%1=%2 超出 %3 … %4</source>
        <translation>%1=%2 is outside %3 … %4</translation>
    </message>
    <message>
        <source>保护字 %1 与约定的 %2 不同</source>
        <translation>guard %1 differs from the agreed %2</translation>
    </message>
    <message>
        <source>波特率代码 %1 不在波特率表中</source>
        <translation>baud code %1 is not in the baud table</translation>
    </message>
    <message>
        <source>区号应为 1 或 2 字节，实际 %1 字节</source>
        <translation>a slot has 1 or 2 bytes, not %1</translation>
    </message>
    <message>
        <source>文字缺少结尾的 0 字节</source>
        <translation>the text lacks its closing zero byte</translation>
    </message>
    <message>
        <source>文字的结尾 0 字节后还有 %1 字节</source>
        <translation>%1 bytes follow the text&apos;s closing zero byte</translation>
    </message>
    <message>
        <source>模式请求 %1 不是 00 05 或 FF 12</source>
        <translation>mode request %1 is neither 00 05 nor FF 12</translation>
    </message>
    <message>
        <source>字库代码 %1 未知</source>
        <translation>unknown font library code %1</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>未能记住波特率 %1：%2</source>
        <translation>Could not remember the baud rate %1: %2</translation>
    </message>
</context>
</TS>
