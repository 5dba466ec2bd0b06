<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>Imarok</name>
    <message>
        <source>添加文字</source>
        <translation>Add text</translation>
    </message>
    <message>
        <source>添加图片</source>
        <translation>Add picture</translation>
    </message>
    <message>
        <source>输出</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>图片</source>
        <translation>File</translation>
    </message>
    <message>
        <source>位置x</source>
        <translation>At x</translation>
    </message>
    <message>
        <source>位置y</source>
        <translation>At y</translation>
    </message>
    <message>
        <source>字体大小</source>
        <translation>Font size</translation>
    </message>
    <message>
        <source>字体颜色</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>字体类型</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>平滑模式</source>
        <translation>Smooth</translation>
    </message>
    <message>
        <source>字体</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>透明度</source>
        <translation>Alpha</translation>
    </message>
    <message>
        <source>文本内容</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>图片缩放       %</source>
        <translation>Zoom         %</translation>
    </message>
    <message>
        <source>图片旋转       °</source>
        <translation>Turn          °</translation>
    </message>
    <message>
        <source>预览缩放:</source>
        <translation>Preview:</translation>
    </message>
    <message>
        <source>↓预览↓</source>
        <translation>↓ Preview ↓</translation>
    </message>
    <message>
        <source>→添加到输出列表→</source>
        <translation>→ Add to the output list →</translation>
    </message>
    <message>
        <source>→
添加到输出列表
→</source>
        <translation>→
Add to the list
→</translation>
    </message>
    <message>
        <source>从文件导入</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>压缩图片</source>
        <translation>Compress</translation>
    </message>
    <message>
        <source>按图片大小自动缩放</source>
        <translation>As the picture</translation>
    </message>
    <message>
        <source>使用自定义宽高:</source>
        <translation>Custom size:</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>载入编辑</source>
        <translation>Load for editing</translation>
    </message>
    <message>
        <source>清空列表</source>
        <translation>Clear list</translation>
    </message>
    <message>
        <source>导入方案</source>
        <translation>Open list</translation>
    </message>
    <message>
        <source>导出为方案</source>
        <translation>Save list</translation>
    </message>
    <message>
        <source>另存为图片</source>
        <translation>Save as...</translation>
    </message>
    <message>
        <source>导出为E命令</source>
        <translation>Copy script</translation>
    </message>
    <message>
        <source>导出为JSON</source>
        <translation>Copy JSON</translation>
    </message>
    <message>
        <source>导入JSON</source>
        <translation>Paste JSON</translation>
    </message>
    <message>
        <source>点击右侧按钮选择或拖放至此编辑框</source>
        <translation>Choose with the button on the right or drop a file here</translation>
    </message>
    <message>
        <source>示例文字</source>
        <translation>Sample text</translation>
    </message>
    <message>
        <source>其它颜色...</source>
        <translation>Other colours...</translation>
    </message>
    <message>
        <source>默认</source>
        <translation>Regular</translation>
    </message>
    <message>
        <source>加粗</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>倾斜</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>删除线</source>
        <translation>Strikeout</translation>
    </message>
    <message>
        <source>下划线</source>
        <translation>Underline</translation>
    </message>
    <message>
        <source>加粗倾斜</source>
        <translation>Bold italic</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Mode-默认-0</source>
        <translation>Mode-Default-0</translation>
    </message>
    <message>
        <source>Mode-抗锯齿-1</source>
        <translation>Mode-Antialias-1</translation>
    </message>
    <message>
        <source>Mode-不抗锯齿-2</source>
        <translation>Mode-No antialias-2</translation>
    </message>
    <message>
        <source>Mode-最佳性能-3</source>
        <translation>Mode-Fastest-3</translation>
    </message>
    <message>
        <source>Mode-最佳质量-4</source>
        <translation>Mode-Best quality-4</translation>
    </message>
    <message>
        <source>选择一个图片文件</source>
        <translation>Choose a picture file</translation>
    </message>
    <message>
        <source>PNG图片 (*.png);;JPG图片 (*.jpg)</source>
        <translation>PNG pictures (*.png);;JPG pictures (*.jpg)</translation>
    </message>
    <message>
        <source>Zorv方案 (*.zorv)</source>
        <translation>Zorv schemes (*.zorv)</translation>
    </message>
    <message>
        <source>已将指令置于剪贴板</source>
        <translation>The commands are on the clipboard.</translation>
    </message>
    <message>
        <source>json已复制进剪辑板</source>
        <translation>The JSON is on the clipboard.</translation>
    </message>
    <message>
        <source>导入成功</source>
        <translation>Imported.</translation>
    </message>
    <message>
        <source>json格式不正确。</source>
        <translation>The JSON is not well formed.</translation>
    </message>
    <message>
        <source>成功</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>成功了...</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>出错了</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>没有指定图片文件。</source>
        <translation>No picture file given.</translation>
    </message>
    <message>
        <source>无法预览：主图片无法读取或解码。</source>
        <translation>No preview: the main image cannot be read or decoded.</translation>
    </message>
    <message>
        <source>没有可保存的图片：请先导入主图片或预览。</source>
        <translation>No picture to save: import a main image or preview first.</translation>
    </message>
    <message>
        <source>上一张图片还在保存中，请等它保存完再另存。</source>
        <translation>The previous picture is still being saved; save again when it is done.</translation>
    </message>
    <message>
        <source>请稍候</source>
        <translation>Please wait</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>图片已保存：%1</source>
        <translation>Picture saved: %1</translation>
    </message>
    <message>
        <source>这是主图片本身。保存会用加了文字和图片的结果替换原图，原图将无法找回。
确定要替换主图片吗？</source>
        <translation>This is the main image itself. Saving replaces the original with the stamped picture, and the original cannot be recovered.
Replace the main image?</translation>
    </message>
    <message>
        <source>替换主图片？</source>
        <translation>Replace the main image?</translation>
    </message>
    <message>
        <source>自定义宽高 %1 × %2 超出了屏幕，预览框缩为 %3 × %4，图片按比例缩小显示。</source>
        <translation>The custom size %1 × %2 does not fit on the screen: the preview is %3 × %4, the picture shrunk to fit.</translation>
    </message>
    <message>
        <source>自由</source>
        <translation>Free</translation>
    </message>
    <message>
        <source>左上</source>
        <translation>Top left</translation>
    </message>
    <message>
        <source>上中</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>右上</source>
        <translation>Top right</translation>
    </message>
    <message>
        <source>右中</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>右下</source>
        <translation>Bottom right</translation>
    </message>
    <message>
        <source>下中</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>左下</source>
        <translation>Bottom left</translation>
    </message>
    <message>
        <source>左中</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>居中</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>锚点：位置框填的是标记从这个角、边的中点或中心向图内的偏移；自由：位置框即标记的左上角。</source>
        <translation>Anchor: the position boxes hold the mark's offset from this corner, edge middle or centre into the image; Free: they hold its top-left corner.</translation>
    </message>
    <message>
        <source>单位：像素，或图片短边的百分比（偏移与大小：文字的字号、图片的长边），标记在每张照片上保持位置和大小。</source>
        <translation>Unit: pixels, or percent of the image's shorter side for the offset and the size (a text's em size, a picture's longer edge), so that the mark keeps its place and size on every photo.</translation>
    </message>
    <message>
        <source>第 %1 层（%2）</source>
        <translation>layer %1 (%2)</translation>
    </message>
    <message>
        <source>正在编辑的%1</source>
        <translation>the edited %1</translation>
    </message>
    <message>
        <source>文字“%1”</source>
        <translation>text "%1"</translation>
    </message>
    <message>
        <source>图片 %1</source>
        <translation>picture %1</translation>
    </message>
    <message>
        <source>%1 落在图片之外</source>
        <translation>%1 lands off the image</translation>
    </message>
    <message>
        <source>%1 被图片边缘切去一半以上</source>
        <translation>%1 is more than half cut off by its edge</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>效果…</source>
        <translation>Effects…</translation>
    </message>
    <message>
        <source>描边、阴影、底框、转动、平铺与文字模板</source>
        <translation>Outline, shadow, box, turn, tiling and caption template</translation>
    </message>
    <message>
        <source>转动、平铺</source>
        <translation>Turn, tiling</translation>
    </message>
    <message>
        <source>文字效果</source>
        <translation>Text effects</translation>
    </message>
    <message>
        <source>图片效果</source>
        <translation>Picture effects</translation>
    </message>
    <message>
        <source>按每张照片填入 {name} {date:yyyy-MM-dd} {camera} {counter:1:3} 等</source>
        <translation>Fill in {name} {date:yyyy-MM-dd} {camera} {counter:1:3} … from each photo</translation>
    </message>
    <message>
        <source>文字模板：{name} {ext} {date:格式} {camera} {lens} {iso} {f} {exposure} {focal} {artist} {copyright} {width} {height} {counter:起始:位数}；{字段|缺省} 在照片没有该项时写缺省；{{ 写一个括号。</source>
        <translation>Caption template: {name} {ext} {date:FORMAT} {camera} {lens} {iso} {f} {exposure} {focal} {artist} {copyright} {width} {height} {counter:START:DIGITS}; {field|fallback} writes the fallback where the photo has no such field; {{ writes a brace.</translation>
    </message>
    <message>
        <source>模板</source>
        <translation>Template</translation>
    </message>
    <message>
        <source>描边</source>
        <translation>Outline</translation>
    </message>
    <message>
        <source>阴影</source>
        <translation>Shadow</translation>
    </message>
    <message>
        <source>偏移</source>
        <translation>Offset</translation>
    </message>
    <message>
        <source>模糊</source>
        <translation>Blur</translation>
    </message>
    <message>
        <source>底框</source>
        <translation>Box</translation>
    </message>
    <message>
        <source>边距</source>
        <translation>Padding</translation>
    </message>
    <message>
        <source>圆角</source>
        <translation>Corners</translation>
    </message>
    <message>
        <source>转动</source>
        <translation>Turn</translation>
    </message>
    <message>
        <source>顺时针，绕锚点（自由时绕左上角）转动</source>
        <translation>Clockwise, around the anchor (the top-left corner when free)</translation>
    </message>
    <message>
        <source>按“图片旋转”框的角度，顺时针绕锚点转动</source>
        <translation>By the angle in the rotation box, clockwise around the anchor</translation>
    </message>
    <message>
        <source>平铺</source>
        <translation>Tiling</translation>
    </message>
    <message>
        <source>不平铺</source>
        <translation>None</translation>
    </message>
    <message>
        <source>网格</source>
        <translation>Grid</translation>
    </message>
    <message>
        <source>斜向错开</source>
        <translation>Diagonal</translation>
    </message>
    <message>
        <source>间距</source>
        <translation>Gaps</translation>
    </message>
    <message>
        <source>角度</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>标记之间的间距，单位同位置（px 或短边的 %）</source>
        <translation>Space between marks, in the position's unit (px or % of the shorter side)</translation>
    </message>
    <message>
        <source>颜色：#RRGGBB，或带不透明度 #AARRGGBB（00 透明，ff 不透明）</source>
        <translation>Colour: #RRGGBB, or with opacity #AARRGGBB (00 transparent, ff opaque)</translation>
    </message>
    <message>
        <source>所有图片</source>
        <translation>All images</translation>
    </message>
    <message>
        <source>PNG图片</source>
        <translation>PNG images</translation>
    </message>
    <message>
        <source>JPG图片</source>
        <translation>JPG images</translation>
    </message>
    <message>
        <source>HEIC/HEIF图片</source>
        <translation>HEIC/HEIF images</translation>
    </message>
    <message>
        <source>AVIF图片</source>
        <translation>AVIF images</translation>
    </message>
    <message>
        <source>WebP图片</source>
        <translation>WebP images</translation>
    </message>
    <message>
        <source>TIFF图片</source>
        <translation>TIFF images</translation>
    </message>
    <message>
        <source>GIF图片</source>
        <translation>GIF images</translation>
    </message>
    <message>
        <source>BMP图片</source>
        <translation>BMP images</translation>
    </message>
    <message>
        <source>没有选择图片文件</source>
        <translation>no picture file chosen</translation>
    </message>
    <message>
        <source>找不到图片文件 %1</source>
        <translation>picture file not found: %1</translation>
    </message>
    <message>
        <source>“%1”不是图片文件</source>
        <translation>"%1" is not a picture file</translation>
    </message>
    <message>
        <source>图片 %1 无法读取或解码</source>
        <translation>the picture %1 cannot be read or decoded</translation>
    </message>
    <message>
        <source>字体“%1”未安装，也没有可代替的字体，文字不会画出</source>
        <translation>the font "%1" is not installed and no installed font stands in: the text is not drawn</translation>
    </message>
    <message>
        <source>字体“%1”未安装，以“%2”代替</source>
        <translation>the font "%1" is not installed: "%2" stands in</translation>
    </message>
    <message>
        <source>：</source>
        <translation>: </translation>
    </message>
    <message>
        <source>第 %1 层</source>
        <translation>Layer %1</translation>
    </message>
    <message>
        <source>正在编辑的图层</source>
        <translation>The edited layer</translation>
    </message>
    <message>
        <source>找不到图片文件：%1</source>
        <translation>Picture file not found: %1</translation>
    </message>
    <message>
        <source>这是一个文件夹，不是图片文件：%1</source>
        <translation>This is a folder, not a picture file: %1</translation>
    </message>
    <message>
        <source>图片文件为空或无法读取：%1</source>
        <translation>The picture file is empty or cannot be read: %1</translation>
    </message>
    <message>
        <source>图片文件不完整，图像数据在结尾之前中断：%1</source>
        <translation>The picture file is incomplete: its image data ends early: %1</translation>
    </message>
    <message>
        <source>图片过大，无法解码：%1</source>
        <translation>The picture is too large to decode: %1</translation>
    </message>
    <message>
        <source>无法解码图片（不是可读取的图片格式，或图片已损坏）：%1</source>
        <translation>Cannot decode the picture (not a format that can be read, or damaged): %1</translation>
    </message>
    <message>
        <source>预览中正在编辑的图层还没有添加到输出列表。
保存时要把它一起画上吗？</source>
        <translation>The layer being edited, shown in the preview, is not in the output list.
Draw it into the saved picture as well?</translation>
    </message>
    <message>
        <source>连同正在编辑的图层保存</source>
        <translation>Save with the edited layer</translation>
    </message>
    <message>
        <source>只保存列表中的图层</source>
        <translation>Save the listed layers only</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>
仍要保存吗？</source>
        <translation>
Save all the same?</translation>
    </message>
    <message>
        <source>图层有问题</source>
        <translation>Layer problems</translation>
    </message>
    <message>
        <source>无法保存为“.%1”格式：请选择以 .png、.jpg、.webp、.tif 或 .bmp 结尾的文件名。</source>
        <translation>Cannot save in the ".%1" format: choose a file name ending in .png, .jpg, .webp, .tif or .bmp.</translation>
    </message>
    <message>
        <source>无法保存图片 %1：%2</source>
        <translation>Cannot save the picture %1: %2</translation>
    </message>
    <message>
        <source>方案或图层JSON (*.zorv *.json)</source>
        <translation>Schemes or layer JSON (*.zorv *.json)</translation>
    </message>
    <message>
        <source>图层JSON (*.json)</source>
        <translation>Layer JSON (*.json)</translation>
    </message>
    <message>
        <source>导出成功→%1</source>
        <translation>Exported → %1</translation>
    </message>
    <message>
        <source>从文件%1导入了%2行数据</source>
        <translation>Imported %2 rows from the file %1</translation>
    </message>
    <message>
        <source>更新行</source>
        <translation>Update row</translation>
    </message>
    <message>
        <source>无法添加图片图层：还没有选择图片文件。请点“从文件导入”选择图片，或把图片拖放到路径框。</source>
        <translation>Cannot add the picture layer: no picture file is chosen yet. Choose one with "Browse...", or drop a picture on the path box.</translation>
    </message>
    <message>
        <source>此字体未安装，也没有可代替的字体，文字不会画出</source>
        <translation>This font is not installed and no installed font stands in: the text is not drawn</translation>
    </message>
    <message>
        <source>此字体未安装，以“%1”代替</source>
        <translation>This font is not installed: "%1" stands in</translation>
    </message>
    <message>
        <source>第 %1 行</source>
        <translation>Row %1</translation>
    </message>
    <message>
        <source>编辑中的图层（未在列表中）</source>
        <translation>The layer being edited (not in the list)</translation>
    </message>
    <message>
        <source>列表的改动还没有保存或导出。关闭之前要把列表保存为方案吗？</source>
        <translation>The list has changes that are not saved or exported. Save the list as a workbook before closing?</translation>
    </message>
    <message>
        <source>关闭窗口</source>
        <translation>Close window</translation>
    </message>
    <message>
        <source>保存为方案…</source>
        <translation>Save as workbook...</translation>
    </message>
    <message>
        <source>不保存</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>上次关闭之前，有一个 %1 行的列表没有保存。要恢复这个列表吗？</source>
        <translation>A list of %1 rows was not saved before the window last closed. Restore it?</translation>
    </message>
    <message>
        <source>恢复列表</source>
        <translation>Restore list</translation>
    </message>
    <message>
        <source>最近打开或保存的方案与 JSON 文件</source>
        <translation>Workbooks and JSON files opened or saved lately</translation>
    </message>
    <message>
        <source>最近的列表</source>
        <translation>Recent lists</translation>
    </message>
    <message>
        <source>批量…</source>
        <translation>Batch…</translation>
    </message>
    <message>
        <source>批量处理</source>
        <translation>Batch</translation>
    </message>
    <message>
        <source>输入（文件或文件夹）</source>
        <translation>Inputs (files or folders)</translation>
    </message>
    <message>
        <source>添加文件…</source>
        <translation>Add files…</translation>
    </message>
    <message>
        <source>添加文件夹…</source>
        <translation>Add folder…</translation>
    </message>
    <message>
        <source>移除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>选择…</source>
        <translation>Choose…</translation>
    </message>
    <message>
        <source>输出文件夹</source>
        <translation>Output folder</translation>
    </message>
    <message>
        <source>与输入相同</source>
        <translation>As input</translation>
    </message>
    <message>
        <source>格式</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>质量</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>文件名后缀</source>
        <translation>Name suffix</translation>
    </message>
    <message>
        <source>替换已有文件</source>
        <translation>Replace existing files</translation>
    </message>
    <message>
        <source>去掉GPS位置</source>
        <translation>Drop the GPS position</translation>
    </message>
    <message>
        <source>去掉元数据（保留色彩配置）</source>
        <translation>Drop the metadata (keep the colour profile)</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>打开输出文件夹</source>
        <translation>Open output folder</translation>
    </message>
    <message>
        <source>输入</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>消息</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>已写入</source>
        <translation>written</translation>
    </message>
    <message>
        <source>已跳过</source>
        <translation>skipped</translation>
    </message>
    <message>
        <source>失败</source>
        <translation>failed</translation>
    </message>
    <message>
        <source>当前：%1</source>
        <translation>Now: %1</translation>
    </message>
    <message>
        <source>已取消：写入了 %1 张，共 %2 张。</source>
        <translation>Cancelled: %1 of %2 photos written.</translation>
    </message>
    <message>
        <source>完成：写入了 %1 张，共 %2 张。</source>
        <translation>Done: %1 of %2 photos written.</translation>
    </message>
    <message>
        <source>请选择输出文件夹。</source>
        <translation>Choose an output folder.</translation>
    </message>
    <message>
        <source>无法创建文件夹 %1</source>
        <translation>Cannot create the folder %1</translation>
    </message>
    <message>
        <source>请添加要处理的图片或文件夹。</source>
        <translation>Add the photos or folders to stamp.</translation>
    </message>
    <message>
        <source>批量处理还在进行。要取消批量处理并关闭窗口吗？</source>
        <translation>A batch is running. Cancel it and close the window?</translation>
    </message>
    <message>
        <source>存为预设…</source>
        <translation>Save preset…</translation>
    </message>
    <message>
        <source>删除预设</source>
        <translation>Delete preset</translation>
    </message>
    <message>
        <source>预设</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>载入预设</source>
        <translation>Load preset</translation>
    </message>
    <message>
        <source>预设的名称：</source>
        <translation>Name of the preset:</translation>
    </message>
    <message>
        <source>存为预设</source>
        <translation>Save preset</translation>
    </message>
    <message>
        <source>预设的名称为 1 到 100 个字符，不含 / 、\ 和控制字符，也不以 . 开头。</source>
        <translation>A preset's name is 1 to 100 characters without /, \ or control characters, and does not begin with a dot.</translation>
    </message>
    <message>
        <source>预设“%1”已存在。要替换它吗？</source>
        <translation>The preset “%1” exists already. Replace it?</translation>
    </message>
    <message>
        <source>预设没有保存：%1</source>
        <translation>The preset was not saved: %1</translation>
    </message>
    <message>
        <source>预设“%1”已保存。</source>
        <translation>The preset “%1” was saved.</translation>
    </message>
    <message>
        <source>请先在预设列表中选一个预设。</source>
        <translation>Choose a preset in the list of presets first.</translation>
    </message>
    <message>
        <source>要删除预设“%1”吗？</source>
        <translation>Delete the preset “%1”?</translation>
    </message>
    <message>
        <source>预设没有删除：%1</source>
        <translation>The preset was not deleted: %1</translation>
    </message>
    <message>
        <source>预设“%1”不能载入：%2</source>
        <translation>The preset “%1” cannot be loaded: %2</translation>
        <source>列表中没有图层，请先添加图层。</source>
        <translation>The list has no layers. Add a layer first.</translation>
    </message>
    <message>
        <source>剩余约 %1:%2</source>
        <translation>About %1:%2 left</translation>
    </message>
    <message>
        <source>已停止：写入了 %1 张，共 %2 张。</source>
        <translation>Stopped: %1 of %2 photos written.</translation>
    </message>
    <message>
        <source>无法写入输出，批量处理已停止：%1</source>
        <translation>An output cannot be written, so the batch stopped: %1</translation>
    </message>
    <message>
        <source>预览（前 %1 张）</source>
        <translation>Preview (first %1 photos)</translation>
    </message>
    <message>
        <source>文件名模式</source>
        <translation>Name pattern</translation>
    </message>
    <message>
        <source>包括子文件夹</source>
        <translation>Include sub-folders</translation>
    </message>
    <message>
        <source>文件名模式和后缀不能同时使用。</source>
        <translation>A name pattern and a suffix cannot be used together.</translation>
    </message>
    <message>
        <source>文件名模式有误：%1</source>
        <translation>The name pattern is wrong: %1</translation>
    </message>
</context>
</TS>
