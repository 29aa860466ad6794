// Writes the reference track-list stream of MPListBoxTest.cpp with Free
// Pascal's TWriter: fpc -Fu../../common/fpc MPListBox.pas && ./MPListBox
program mplist;
{$mode delphi}
uses Classes, SysUtils, StreamDump;
type
  TColor = type LongInt;
  TFontCharset = 0..255;
  TAlignment = (taLeftJustify, taRightJustify, taCenter);
  TFontStyle = (fsBold, fsItalic, fsUnderline, fsStrikeOut);
  TFontStyles = set of TFontStyle;
  TBrushStyle = (bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross);
  TFont = class(TPersistent)
  private
    FCharset: TFontCharset; FColor: TColor; FHeight: Integer; FName: string; FStyle: TFontStyles;
  published
    property Charset: TFontCharset read FCharset write FCharset;
    property Color: TColor read FColor write FColor;
    property Height: Integer read FHeight write FHeight;
    property Name: string read FName write FName;
    property Style: TFontStyles read FStyle write FStyle;
  end;
  TPen = class(TPersistent)
  private
    FColor: TColor; FWidth: Integer;
  published
    property Color: TColor read FColor write FColor default 0;
    property Width: Integer read FWidth write FWidth default 1;
  end;
  TBrush = class(TPersistent)
  private
    FColor: TColor; FStyle: TBrushStyle;
  published
    property Color: TColor read FColor write FColor default $FFFFFF;
    property Style: TBrushStyle read FStyle write FStyle default bsSolid;
  end;
  TQV_MPListBox = class(TComponent)
  private
    FLeft, FTop, FWidth, FHeight, FRowGap, FBevelWidth: Integer;
    FAlignMent: TAlignment; FFont: TFont; FParentFont, FTransparent: Boolean;
    FMemo: TStringList; FmpLeft, FImsi: Double; FPen: TPen; FBrush: TBrush; FBevelColor: TColor;
    procedure SetMemo(v: TStringList);
  public
    constructor Create(AOwner: TComponent); override;
  published
    property Left: Integer read FLeft write FLeft;
    property Top: Integer read FTop write FTop;
    property Width: Integer read FWidth write FWidth;
    property Height: Integer read FHeight write FHeight;
    property AlignMent: TAlignment read FAlignMent write FAlignMent default taLeftJustify;
    property Font: TFont read FFont write FFont;
    property ParentFont: Boolean read FParentFont write FParentFont default True;
    property Transparent: Boolean read FTransparent write FTransparent;
    property WWTMemo: TStringList read FMemo write SetMemo;
    property mpLeft: Double read FmpLeft write FmpLeft;
    property Pen: TPen read FPen write FPen;
    property Brush: TBrush read FBrush write FBrush;
    property RowGap: Integer read FRowGap write FRowGap;
    property BevelWidth: Integer read FBevelWidth write FBevelWidth default 0;
    property BevelColor: TColor read FBevelColor write FBevelColor;
    property ImsiFontSize: Double read FImsi write FImsi;
  end;
constructor TQV_MPListBox.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  FFont := TFont.Create; FPen := TPen.Create; FBrush := TBrush.Create; FMemo := TStringList.Create;
  FPen.Width := 1; FBrush.Color := $FFFFFF; FParentFont := True;
end;
procedure TQV_MPListBox.SetMemo(v: TStringList);
begin
  FMemo.Assign(v);
end;
function ColorToIdent(Int: LongInt; var Ident: string): Boolean;
begin
  Result := True;
  case Int of
    0: Ident := 'clBlack';
    $FF: Ident := 'clRed';
    $FFFF: Ident := 'clYellow';
    $FFFFFF: Ident := 'clWhite';
    LongInt($FF000008): Ident := 'clWindowText';
  else Result := False;
  end;
end;
function IdentToColor(const Ident: string; var Int: LongInt): Boolean;
begin
  Result := False;
end;
function CharsetToIdent(Int: LongInt; var Ident: string): Boolean;
begin
  Result := Int = 129;
  if Result then Ident := 'HANGEUL_CHARSET';
end;
var l: TQV_MPListBox;
begin
  RegisterIntegerConsts(TypeInfo(TColor), IdentToColor, ColorToIdent);
  RegisterIntegerConsts(TypeInfo(TFontCharset), IdentToColor, CharsetToIdent);
  l := TQV_MPListBox.Create(nil);
  l.Name := 'MPListBox1';
  l.Left := 20; l.Top := 30; l.Width := 150; l.Height := 60;
  l.AlignMent := taRightJustify;
  l.Font.Charset := 129; l.Font.Color := TColor($FF000008); l.Font.Height := -16; l.Font.Name := 'Arial';
  l.Font.Style := [fsBold];
  l.ParentFont := False; l.Transparent := False;
  l.WWTMemo.Add('01 Spring.mp3'); l.WWTMemo.Add('02 Rain.mp3');
  l.mpLeft := 2.5;
  l.Pen.Color := $FF; l.Pen.Width := 3;
  l.Brush.Color := $FFFF;
  l.RowGap := 4; l.BevelWidth := 3; l.BevelColor := $FF;
  l.ImsiFontSize := 12;
  Dump(l, 'mplist');
end.
